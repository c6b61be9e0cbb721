#pragma once
// Reading content files under one content directory. Paths inside content are relative to
// it and may not leave it.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/content/read_context.h"

namespace engine::content {

constexpr int kFormatVersion = 1;
// Larger content files are refused: a scene of this game is a few hundred KiB at most.
constexpr std::size_t kMaximumContentFileBytes = std::size_t{8} << 20;

class ContentFiles {
public:
    explicit ContentFiles(std::filesystem::path root) : root_(std::move(root)) {}
    virtual ~ContentFiles() = default;
    const std::filesystem::path& root() const { return root_; }

    // The full path of a content-relative path, or nullopt (with a problem recorded) when it
    // is absolute or climbs out of the content directory.
    std::optional<std::filesystem::path> Resolve(const std::string& relative, ReadContext& ctx) const;
    // Whether a resolved path names a file that Load may read.
    virtual bool Exists(const std::filesystem::path& full) const;
    // The bytes of a content-relative file (a level's music), held to the same rules as Read;
    // nullopt and why ("content path 'x' leaves the content directory", "not a regular file").
    std::optional<std::string> ReadBytes(const std::string& relative, std::string& problem) const;
    // Parses a file; malformed JSON or an unreadable file become a problem at "/" of that file.
    // Documents are shared for the whole process: a file whose bytes are the same as at the
    // last parse of its path gives the same document again, without parsing it.
    std::shared_ptr<const nlohmann::json> Read(const std::string& relative, ReadContext& ctx) const;
    // Checks {"format": expected, "version": 1, ...} and that only `allowedKeys` appear.
    static bool CheckHeader(const nlohmann::json& doc, const std::string& expectedFormat,
                            std::initializer_list<const char*> allowedKeys, ReadContext& ctx);

protected:
    // The bytes of a resolved file, or nullopt (and why, if there is more to say than that it
    // is missing) if it cannot be read. Tools and fuzzers may serve files from memory instead
    // of the disk.
    virtual std::optional<std::string> Load(const std::filesystem::path& full, std::string& problem) const;

private:
    std::filesystem::path root_;
};

// Why `relative` cannot name a file inside `root`: empty, absolute, climbing out with "..", or
// leading out through a symbolic link; nullopt when it stays inside.
std::optional<std::string> ContentPathProblem(const std::filesystem::path& root, const std::string& relative);

// The content directory next to the game: $ORBDANCE_CONTENT, else ./content, else the
// source tree's content/ for builds run from build/<preset>/.
std::filesystem::path DefaultContentDirectory();

}  // namespace engine::content
