/*
 * Turns content-relative paths into file bytes or parsed JSON documents, and refuses paths that
 * leave the content directory. Both ways in, Read and ReadBytes, check the path against the root
 * first and then fetch bytes through the virtual Load, so a subclass can swap the source and keep
 * the path rules. Read also goes through a process-wide store of parsed documents guarded by one
 * mutex. Failures come back as an empty result, with the reason in the ReadContext or in the
 * caller's string.
 */
#include "engine/content/content_files.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/core/file_read.h"
#include "engine/core/message_text.h"

namespace engine::content {

std::optional<std::string> ContentPathProblem(const std::filesystem::path& root,
                                              const std::string& relative) {
    const std::filesystem::path p(relative);
    if (relative.empty() || p.is_absolute())
        return "content path '" + ShortForMessage(relative) + "' must be relative to the content directory";
    // Normalising folds inner steps first: "a/../b.json" becomes "b.json" and passes, while
    // "a/../../b.json" becomes "../b.json" and is refused.
    for (const auto& part : p.lexically_normal())
        if (part == "..")
            return "content path '" + ShortForMessage(relative) + "' leaves the content directory";
    // A link inside may point anywhere; what counts is where the file really is.
    std::error_code ec;
    const std::filesystem::path realRoot = std::filesystem::weakly_canonical(root, ec);
    if (ec) return std::nullopt;
    const std::filesystem::path real = std::filesystem::weakly_canonical(root / p.lexically_normal(), ec);
    if (ec) return std::nullopt;
    const auto rel = real.lexically_relative(realRoot);
    // Seen from the real root, a place outside it starts with "..". An empty result means that no
    // relative path exists between the two, for example on different drives.
    if (rel.empty() || *rel.begin() == "..")
        return "content path '" + ShortForMessage(relative) +
               "' leads out of the content directory through a link";
    return std::nullopt;
}

std::optional<std::filesystem::path> ContentFiles::Resolve(const std::string& relative,
                                                           ReadContext& ctx) const {
    if (auto problem = ContentPathProblem(root_, relative)) {
        ctx.Problem(*problem);
        return std::nullopt;
    }
    return root_ / std::filesystem::path(relative).lexically_normal();
}

std::optional<std::string> ContentFiles::ReadBytes(const std::string& relative, std::string& problem) const {
    if (auto why = ContentPathProblem(root_, relative)) {
        problem = *why;
        return std::nullopt;
    }
    auto bytes = Load(root_ / std::filesystem::path(relative).lexically_normal(), problem);
    // Load may leave the reason empty when a file is merely missing, so the text for that case is
    // filled in here.
    if (!bytes && problem.empty()) problem = "no such file";
    return bytes;
}

namespace {

// Every level boots and loads the same few files again; parsing them is most of a load. The
// bytes are still read each time and compared, so edited files and content served from
// memory are seen as they are now.
struct ContentFilesParsed {
    // The exact bytes `doc` was parsed from; Read reuses the document while the file still has the
    // same bytes.
    std::string text;
    std::shared_ptr<const nlohmann::json> doc;
};

std::mutex& ContentFilesParsedLock() {
    static std::mutex lock;
    return lock;
}

std::map<std::string, ContentFilesParsed, std::less<>>& ContentFilesParsedByPath() {
    static std::map<std::string, ContentFilesParsed, std::less<>> parsed;
    return parsed;
}

}  // namespace

std::shared_ptr<const nlohmann::json> ContentFiles::Read(const std::string& relative,
                                                         ReadContext& ctx) const {
    auto full = Resolve(relative, ctx);
    if (!full) return nullptr;
    std::string why;
    auto text = Load(*full, why);
    if (!text) {
        ctx.Problem("cannot read content file '" + relative + "'" + (why.empty() ? "" : ": " + why));
        return nullptr;
    }
    // The key is the full path, so the same relative name under two content roots gets two
    // entries.
    const std::string key = full->generic_string();
    {
        // The lock covers the lookup and later the store, but not the parse between them. Two
        // threads may therefore parse the same file at once; the later store wins and both
        // documents stay valid.
        std::lock_guard hold(ContentFilesParsedLock());
        auto& parsed = ContentFilesParsedByPath();
        if (auto it = parsed.find(key); it != parsed.end() && it->second.text == *text) return it->second.doc;
    }
    std::shared_ptr<const nlohmann::json> doc;
    try {
        doc = std::make_shared<const nlohmann::json>(nlohmann::json::parse(*text));
    } catch (const nlohmann::json::exception& e) {
        // Added directly rather than through ctx.Problem, because the context may still point at
        // the file that refers to this one. The empty path stands for the whole document.
        ctx.problems.push_back({relative, "", std::string("malformed JSON: ") + e.what()});
        return nullptr;
    }
    std::lock_guard hold(ContentFilesParsedLock());
    // Replacing an entry doesn't disturb earlier callers, whose shared pointers keep the old
    // document alive.
    ContentFilesParsedByPath()[key] = {std::move(*text), doc};
    return doc;
}

std::optional<std::string> ContentFiles::Load(const std::filesystem::path& full, std::string& problem) const {
    FileReadResult read = ReadRegularFile(full, kMaximumContentFileBytes);
    if (read.status == FileReadStatus::Ok) return std::move(read.bytes);
    problem = std::move(read.problem);
    return std::nullopt;
}

bool ContentFiles::Exists(const std::filesystem::path& full) const {
    std::error_code ec;
    return std::filesystem::is_regular_file(full, ec);
}

bool ContentFiles::CheckHeader(const nlohmann::json& doc, const std::string& expectedFormat,
                               std::initializer_list<const char*> allowedKeys, ReadContext& ctx) {
    if (!doc.is_object()) {
        ctx.Problem("expected a JSON object at the top");
        return false;
    }
    // From here on a failed check is noted and the next one still runs, so one pass reports a
    // wrong format, a wrong version and the unknown keys together.
    bool ok = true;
    if (!doc.contains("format") || doc["format"] != expectedFormat) {
        ReadContext::Segment seg(ctx, "format");
        ctx.Problem("expected \"format\": \"" + expectedFormat + "\"");
        ok = false;
    }
    // The integer test matters because the JSON library compares numbers by value: 1.0 would equal
    // 1 and pass without it.
    if (!doc.contains("version") || !doc["version"].is_number_integer() || doc["version"] != kFormatVersion) {
        ReadContext::Segment seg(ctx, "version");
        ctx.Problem("expected \"version\": " + std::to_string(kFormatVersion));
        ok = false;
    }
    for (auto& [key, value] : doc.items()) {
        if (key == "format" || key == "version") continue;
        bool known = false;
        for (const char* k : allowedKeys) known = known || key == k;
        if (!known) {
            ReadContext::Segment seg(ctx, key);
            ctx.Problem("unknown key '" + ShortForMessage(key) + "'");
            ok = false;
        }
    }
    return ok;
}

std::filesystem::path DefaultContentDirectory() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("ORBDANCE_CONTENT"); env && *env) return env;
    if (std::filesystem::exists("content/build.json")) return std::filesystem::absolute("content");
#ifdef ORBDANCE_SOURCE_CONTENT
    return ORBDANCE_SOURCE_CONTENT;
#else
    return std::filesystem::absolute("content");
#endif
}

}  // namespace engine::content
