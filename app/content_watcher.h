#pragma once
// `--watch`: reloads the running scene when one of its content files changes on disk: the
// scene file and every content file it names (prefabs, music), theirs too. The content is
// validated first; when a problem lies in one of those files its lines (as `orbdance
// validate` prints them) go to stderr and the scene runs on as it was; so it does when one of
// them is gone or is no longer a regular file (deleted, renamed, a FIFO in its place), until
// it is good again. Stored progress is not
// touched: the reload is a plain scene load. Files are looked at every kPollSeconds of wall
// time, from the end of a frame, so a headless run that steps fast is watched all the same.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/event.h"

namespace app {

class ContentWatcher {
public:
    static constexpr double kPollSeconds = 0.2;
    // The problem lines of the content (empty when it is clean).
    using Validator = std::function<std::vector<std::string>(const std::filesystem::path& contentDir)>;

    // `sceneFiles` are the content-relative files of the build list, by build index.
    ContentWatcher(engine::Engine& engine, std::filesystem::path contentDir,
                   std::vector<std::string> sceneFiles, Validator validator);
    ~ContentWatcher();
    ContentWatcher(const ContentWatcher&) = delete;
    ContentWatcher& operator=(const ContentWatcher&) = delete;

    // Looks at the files now; reloads or reports as above. Called by the frame hook.
    void Poll();
    // The content-relative files of the active scene now watched.
    std::vector<std::string> watched() const;

private:
    struct Stamp {
        bool exists = false;   // a regular file
        bool present = false;  // anything at all
        std::filesystem::file_time_type time{};
        std::uintmax_t size = 0;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    void Rescan(int buildIndex);
    Stamp StampOf(const std::string& file) const;

    engine::Engine& engine_;
    std::filesystem::path contentDir_;
    std::vector<std::string> sceneFiles_;
    Validator validator_;
    engine::Engine::HookId hook_ = 0;
    engine::EventConnection sceneLoaded_;
    std::string reloading_;  // the changed files of a reload asked for
    std::chrono::steady_clock::time_point lastPoll_{};
    int buildIndex_ = -2;
    std::map<std::string, Stamp> stamps_;
};

// The files a content file names, found by walking its JSON for strings that are paths of
// files inside the content directory, and the files those name in turn; `file` first.
std::vector<std::string> ContentFilesUsedBy(const std::filesystem::path& contentDir, const std::string& file);

// Runs this very program's `validate --content DIR` and returns its problem lines, so the
// check is exactly the command's and leaves nothing behind in the running game. When the
// check itself cannot run, the one line starts with kValidateFailed (and holds a reload back).
inline constexpr const char* kValidateFailed = "orbdance validate could not check the content: ";
std::vector<std::string> ValidateWithValidateCommand(const std::filesystem::path& contentDir);

}  // namespace app
