#pragma once
// What a field reader needs while a content file is read: where it is (for messages),
// where problems go, and where references wait until the whole tree exists.
#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/core/message_text.h"

namespace engine {
class GameObject;
}

namespace engine::content {

struct PendingReference {
    std::string file;
    std::string jsonPath;
    std::string objectPath;           // from the scene root, or from the prefab root inside a prefab
    std::string componentName;        // empty: the field's own type decides
    GameObject* scopeRoot = nullptr;  // null: the scene
    // Points the field at the target; returns an error message when the target does not fit.
    std::function<std::optional<std::string>(GameObject& target)> assign;
};

class ReadContext;

// Gives the template object of a prefab file (loaded once per engine context).
class PrefabSource {
public:
    virtual ~PrefabSource() = default;
    // Null after recording a problem in `ctx` when the prefab cannot be loaded.
    virtual GameObject* Template(const std::string& prefabFile, ReadContext& ctx) = 0;
};

class ReadContext {
public:
    ReadContext(std::string fileName, std::vector<ContentProblem>& problemList,
                std::vector<PendingReference>& referenceList)
        : file(std::move(fileName)), problems(problemList), references(referenceList) {}

    std::string file;
    std::string path;  // JSON pointer of the value being read
    std::vector<ContentProblem>& problems;
    std::vector<PendingReference>& references;
    GameObject* scopeRoot = nullptr;
    PrefabSource* prefabs = nullptr;

    void Problem(const std::string& message) { problems.push_back({file, path, message}); }

    // Appends a path segment while it lives.
    class Segment {
    public:
        // Written straight onto the path: a load opens a segment for every value it reads.
        Segment(ReadContext& ctx, std::string_view key) : ctx_(ctx), saved_(ctx.path.size()) {
            ctx.path += '/';
            if (key.size() <= kMessageQuoteLength)
                AppendEscaped(ctx.path, key);
            else
                AppendEscaped(ctx.path, ShortForMessage(key));
        }
        Segment(ReadContext& ctx, const char* key) : Segment(ctx, std::string_view(key)) {}
        Segment(ReadContext& ctx, const std::string& key) : Segment(ctx, std::string_view(key)) {}
        Segment(ReadContext& ctx, std::size_t index) : ctx_(ctx), saved_(ctx.path.size()) {
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
            ctx.path += '/';
            ctx.path.append(digits, end);
        }
        ~Segment() { ctx_.path.resize(saved_); }
        Segment(const Segment&) = delete;
        Segment& operator=(const Segment&) = delete;

    private:
        static void AppendEscaped(std::string& out, std::string_view key) {
            for (char c : key) {
                if (c == '~')
                    out += "~0";
                else if (c == '/')
                    out += "~1";
                else
                    out += c;
            }
        }
        ReadContext& ctx_;
        std::size_t saved_;
    };
};

// What a field writer needs: how to name referenced objects.
struct WriteContext {
    std::function<std::optional<std::string>(const GameObject&)> pathOf;    // scene or prefab path
    std::function<std::optional<std::string>(const GameObject&)> prefabOf;  // template's file
};

}  // namespace engine::content
