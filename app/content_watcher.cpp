#include "app/content_watcher.h"

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "engine/content/content_files.h"
#include "engine/content/object_builder.h"
#include "engine/content/prefab_library.h"
#include "engine/core/frame_phase.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// A content-relative path naming a regular file that stays inside the content directory.
bool WatcherIsContentFile(const fs::path& root, const std::string& text) {
    // A slash is demanded so that plain words in the JSON never reach the disk lookup: "Boot"
    // stops here, "music/level1.mid" goes on.
    if (text.empty() || text.size() > 512 || text.find('/') == std::string::npos) return false;
    const fs::path relative(text);
    if (relative.is_absolute()) return false;
    for (const auto& part : relative)
        if (part == "..") return false;
    std::error_code ec;
    return fs::is_regular_file(root / relative, ec);
}

// Deeper values are past anything the scene loader accepts (objects nest 100 deep, each
// level an object and its children array); the validation reports such a file, and its
// strings are not followed. A stack of its own, so no file can overflow the real one.
constexpr std::size_t kWatcherMaximumJsonDepth = 2 * engine::content::kMaximumObjectNesting + 8;

void WatcherCollectStrings(const nlohmann::json& root, std::vector<std::string>& out) {
    std::vector<std::pair<const nlohmann::json*, std::size_t>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (node->is_string()) {
            out.push_back(node->get<std::string>());
        } else if (node->is_structured() && depth < kWatcherMaximumJsonDepth) {
            for (const auto& child : *node) pending.push_back({&child, depth + 1});
        }
    }
}

std::string WatcherShellQuote(const std::string& text) {
    std::string quoted = "'";
    // A single quote cannot be escaped inside single quotes, so each one closes the string, adds
    // an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::vector<std::string> ContentFilesUsedBy(const fs::path& contentDir, const std::string& file) {
    std::vector<std::string> files{file};
    std::set<std::string> seen{file};
    const engine::content::ContentFiles reader(contentDir);
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (fs::path(files[i]).extension() != ".json") continue;
        // A file that cannot be read or parsed names nothing for now; it is still watched itself.
        std::string problem;
        const auto text = reader.ReadBytes(files[i], problem);
        if (!text) continue;
        const auto doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_discarded()) continue;
        std::vector<std::string> strings;
        WatcherCollectStrings(doc, strings);
        for (auto& s : strings)
            if (!seen.contains(s) && WatcherIsContentFile(contentDir, s)) {
                seen.insert(s);
                files.push_back(s);
            }
    }
    return files;
}

std::vector<std::string> ValidateWithValidateCommand(const fs::path& contentDir) {
    std::error_code ec;
    // Resolved here: inside the shell that popen starts, /proc/self is the shell.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {std::string(kValidateFailed) + "this program's path is unknown: " + ec.message()};
    const std::string command = WatcherShellQuote(self.string()) + " validate --content " +
                                WatcherShellQuote(contentDir.string()) + " 2>&1";
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {std::string(kValidateFailed) + "it cannot be started"};
    std::string text;
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), pipe)) text += buf.data();
    // pclose waits for the child and returns a wait status, not an exit code; a status that is no
    // normal exit counts as -1.
    const int status = pclose(pipe);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 0) return {};
    for (std::size_t start = 0; start < text.size();) {
        const auto end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty()) lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Exit code 1 with output is the normal report of problems. Any other failure also gets a line
    // with the kValidateFailed prefix, which Poll takes as a reason to hold the reload back.
    if (code != 1 || lines.empty())
        lines.push_back(std::string(kValidateFailed) + "it ended with code " + std::to_string(code));
    return lines;
}

ContentWatcher::ContentWatcher(engine::Engine& engine, fs::path contentDir,
                               std::vector<std::string> sceneFiles, Validator validator)
    : engine_(engine),
      contentDir_(std::move(contentDir)),
      sceneFiles_(std::move(sceneFiles)),
      validator_(std::move(validator)) {
    sceneLoaded_ = engine_.sceneLoaded.Connect([this](engine::Scene& scene) {
        if (reloading_.empty()) return;
        engine::Log::Info("Watch: {} changed; scene '{}' reloaded", reloading_, scene.name());
        reloading_.clear();
    });
    hook_ = engine_.AddPhaseHook(engine::FramePhase::Render, [this] {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastPoll_ < std::chrono::duration<double>(kPollSeconds)) return;
        lastPoll_ = now;
        Poll();
    });
}

ContentWatcher::~ContentWatcher() {
    // The hook captures `this`, so it must be gone before the members are; engine_ is a reference
    // and has to outlive the watcher.
    engine_.RemovePhaseHook(hook_);
}

std::vector<std::string> ContentWatcher::watched() const {
    std::vector<std::string> files;
    for (const auto& [file, stamp] : stamps_) files.push_back(file);
    return files;
}

ContentWatcher::Stamp ContentWatcher::StampOf(const std::string& file) const {
    Stamp s;
    std::error_code ec;
    const fs::path full = contentDir_ / file;
    const fs::file_status status = fs::status(full, ec);
    s.exists = fs::is_regular_file(status);
    s.present = fs::exists(status);  // a FIFO or a folder in a file's place is a change too
    if (!s.exists) return s;
    s.time = fs::last_write_time(full, ec);
    s.size = fs::file_size(full, ec);
    return s;
}

void ContentWatcher::Rescan(int buildIndex) {
    // Stored even for an index outside the build list: Poll then sees a match and finds an empty
    // stamp map instead of rescanning at each look.
    buildIndex_ = buildIndex;
    stamps_.clear();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(sceneFiles_.size())) return;
    for (auto& file : ContentFilesUsedBy(contentDir_, sceneFiles_[static_cast<std::size_t>(buildIndex)]))
        stamps_[file] = StampOf(file);
}

void ContentWatcher::Poll() {
    engine::Scene& scene = engine_.activeScene();
    if (scene.buildIndex() != buildIndex_) {
        Rescan(scene.buildIndex());
        if (!stamps_.empty())
            engine::Log::Info("Watch: scene '{}' and {} files it uses", scene.name(), stamps_.size() - 1);
        return;
    }
    std::vector<std::string> changed;
    std::map<std::string, Stamp> now;
    for (const auto& [file, stamp] : stamps_) {
        now[file] = StampOf(file);
        if (now[file] != stamp) changed.push_back(file);
    }
    if (changed.empty()) return;
    std::string names;
    for (const auto& f : changed) names += (names.empty() ? "" : ", ") + f;

    const std::vector<std::string> problems = validator_(contentDir_);
    // Saved again while it was checked: what was checked is not what would be built. The
    // stamps stay as they were, so the next look checks the newer files.
    for (const auto& [file, stamp] : now)
        if (StampOf(file) != stamp) return;
    // A file of the scene that is gone or no longer a file (deleted, renamed, a FIFO in its
    // place) is a broken edit, whatever the lines name: the build list's line about a missing
    // scene names build.json.
    std::string unreadable;
    for (const auto& [file, stamp] : now)
        if (!stamp.exists) unreadable += (unreadable.empty() ? "" : ", ") + file;
    // Only the scene's own files hold it back (and a check that could not run); other broken
    // files are reported all the same.
    const auto ownProblem =
        !unreadable.empty() || std::any_of(problems.begin(), problems.end(), [&](const std::string& line) {
            return line.rfind(kValidateFailed, 0) == 0 ||
                   std::any_of(stamps_.begin(), stamps_.end(),
                               [&](const auto& entry) { return line.rfind(entry.first + ":", 0) == 0; });
        });
    const int index = buildIndex_;
    // The scene may name other files now; a broken file keeps its new stamp, so it is
    // reported once per change, not at every look.
    Rescan(index);
    if (problems.empty() && !unreadable.empty()) {
        engine::Log::Warning("Watch: {} changed; {} is not a readable file, so the scene stays as it was",
                             names, unreadable);
        return;
    }
    if (!problems.empty()) {
        engine::Log::Warning("Watch: {} changed; the content has {} problem{}{}", names, problems.size(),
                             problems.size() == 1 ? "" : "s",
                             ownProblem ? ", so the scene stays as it was" : " outside this scene");
        for (const auto& line : problems) std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        if (ownProblem) return;
    }
    if (auto* prefabs = engine_.FindSystem<engine::content::PrefabLibrary>()) prefabs->Forget();
    reloading_ = names;
    // At the end of this frame; the line comes once the scene is built again.
    engine::SceneManager::LoadScene(index);
}

}  // namespace app
