#pragma once
// Content served from memory: for tools, benchmarks and fuzzing, where the disk would only
// measure or exercise the file system.
#include <map>
#include <string>

#include "engine/content/content_files.h"

namespace engine::content {

class MemoryContentFiles final : public ContentFiles {
public:
    MemoryContentFiles() : ContentFiles("/memory") {}
    // `relative` as content names it, e.g. "scenes/a.json".
    void Set(const std::string& relative, std::string text) { files_[relative] = std::move(text); }

protected:
    std::optional<std::string> Load(const std::filesystem::path& full, std::string&) const override {
        auto it = files_.find(full.lexically_relative(root()).generic_string());
        if (it == files_.end()) return std::nullopt;
        return it->second;
    }
    bool Exists(const std::filesystem::path& full) const override {
        return files_.count(full.lexically_relative(root()).generic_string()) != 0;
    }

private:
    std::map<std::string, std::string> files_;
};

}  // namespace engine::content
