/*
 * Chooses a codec at compile time from a field's C++ type; lists and persistent calls hand their
 * parts on to the codecs of those parts. Segments extend the context's path on the way down, so a
 * problem names the exact spot. A {"ref": ...} is not looked up while reading: it is queued in
 * ctx.references with a callback holding the field's address, so the field must stay where it is
 * until that callback has run. Writing goes the other way, with lookups in WriteContext giving the
 * names of prefabs and objects.
 */
#pragma once
// How each C++ field type is read from and written to content JSON. Readers record a
// problem in the context and return false when the value has the wrong type.
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/content/enum_names.h"
#include "engine/content/read_context.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/persistent_call.h"
#include "engine/core/transform.h"

namespace engine::content {

using Json = nlohmann::json;

std::string JsonTypeName(const Json& j);
bool ReadNumbers(const Json& j, float* out, std::size_t count, ReadContext& ctx, const char* what);
std::optional<Color> ParseColor(const Json& j);

// Left undefined, so a field type without a specialisation fails to compile. `Enable` lets one
// specialisation serve a whole family of types, such as enums.
template <typename T, typename Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static constexpr const char* kind = "a boolean";
    static bool Read(const Json& j, bool& out, ReadContext& ctx) {
        // The comma records the problem and then returns false in one statement; the readers below
        // use the same form.
        if (!j.is_boolean()) return ctx.Problem("expected a boolean, got " + JsonTypeName(j)), false;
        out = j.get<bool>();
        return true;
    }
    static Json Write(const bool& v, WriteContext&) { return v; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const Json& j, T& out, ReadContext& ctx) {
        // The JSON type decides, not the value: 2 is accepted and 2.0, stored as a float, is
        // refused.
        if (!j.is_number_integer()) return ctx.Problem("expected an integer, got " + JsonTypeName(j)), false;
        if constexpr (std::is_unsigned_v<T>) {
            // Parsed non-negative integers are stored as unsigned; the second test admits a
            // non-negative value that is stored as signed, such as one built in code.
            if (j.is_number_unsigned() || j.get<long long>() >= 0) {
                out = static_cast<T>(j.get<unsigned long long>());
                return true;
            }
            return ctx.Problem("expected a non-negative integer"), false;
        } else {
            const long long v = j.get<long long>();
            // Compared while still a long long, before narrowing: 200 for a signed char is refused
            // instead of becoming -56.
            if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
                v > static_cast<long long>(std::numeric_limits<T>::max()))
                return ctx.Problem("integer " + std::to_string(v) + " is out of range"), false;
            out = static_cast<T>(v);
            return true;
        }
    }
    static Json Write(const T& v, WriteContext&) { return v; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Read(const Json& j, T& out, ReadContext& ctx) {
        // Integers count as numbers too, so a float field may be written as 2.
        if (!j.is_number()) return ctx.Problem("expected a number, got " + JsonTypeName(j)), false;
        out = j.get<T>();
        return true;
    }
    static Json Write(const T& v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const Json& j, std::string& out, ReadContext& ctx) {
        if (!j.is_string()) return ctx.Problem("expected a text, got " + JsonTypeName(j)), false;
        out = j.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v, WriteContext&) { return v; }
};

template <int N>
struct VectorCodec {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool Read(const Json& j, V& out, ReadContext& ctx) {
        // Read into a local array first, so a list that fails halfway leaves `out` unchanged.
        float values[N];
        if (!ReadNumbers(j, values, N, ctx, N == 2 ? "a 2D vector" : N == 3 ? "a 3D vector" : "a 4D vector"))
            return false;
        for (int i = 0; i < N; ++i) out[i] = values[i];
        return true;
    }
    static Json Write(const V& v, WriteContext&) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};
template <>
struct FieldCodec<Vector2> : VectorCodec<2> {};
template <>
struct FieldCodec<Vector3> : VectorCodec<3> {};
template <>
struct FieldCodec<Vector4> : VectorCodec<4> {};

template <>
struct FieldCodec<Quaternion> {
    // Euler degrees [x, y, z], or {"quaternion": [x, y, z, w]}.
    static bool Read(const Json& j, Quaternion& out, ReadContext& ctx);
    static Json Write(const Quaternion& v, WriteContext&);
};

template <>
struct FieldCodec<Color> {
    // [r, g, b] or [r, g, b, a] from 0 to 1, or "#RRGGBB" / "#RRGGBBAA".
    static bool Read(const Json& j, Color& out, ReadContext& ctx);
    // Four numbers are written whichever form the colour was read from.
    static Json Write(const Color& v, WriteContext&) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    // Names must match exactly, including case. A failed match lists the registered names so the
    // author can pick one.
    static bool Read(const Json& j, E& out, ReadContext& ctx) {
        const EnumTable* table = FindEnumTable(typeid(E));
        if (!table) return ctx.Problem("this enum has no registered names"), false;
        if (!j.is_string())
            return ctx.Problem("expected a " + table->typeName + " name, got " + JsonTypeName(j)), false;
        const std::string name = j.get<std::string>();
        for (auto& [n, v] : table->values)
            if (n == name) {
                out = static_cast<E>(v);
                return true;
            }
        std::string known;
        for (auto& [n, v] : table->values) known += (known.empty() ? "" : ", ") + n;
        return ctx.Problem("unknown " + table->typeName + " '" + name + "' (known: " + known + ")"), false;
    }
    static Json Write(const E& v, WriteContext&) {
        // When several names share a value, the first one registered is written. A value without a
        // name is written as its number.
        if (const EnumTable* table = FindEnumTable(typeid(E)))
            for (auto& [n, value] : table->values)
                if (value == static_cast<long long>(v)) return n;
        return static_cast<long long>(v);
    }
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    // The caller must not grow or reassign `out` while references read here are pending, as that
    // could move the elements they point into.
    static bool Read(const Json& j, std::vector<T>& out, ReadContext& ctx) {
        if (!j.is_array()) return ctx.Problem("expected a list, got " + JsonTypeName(j)), false;
        // Sized first: pending references point into the elements.
        out.assign(j.size(), T{});
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i) {
            ReadContext::Segment seg(ctx, i);
            // Read stands before `&& ok` so that it still runs after a failure and later elements
            // get their problems reported too. An element that fails may be left at its default.
            ok = FieldCodec<T>::Read(j[i], out[i], ctx) && ok;
        }
        return ok;
    }
    static Json Write(const std::vector<T>& v, WriteContext& ctx) {
        Json a = Json::array();
        for (const T& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
        return a;
    }
};

// Finds the component a reference names on its target object.
Component* FindComponentByName(GameObject& target, const std::string& typeName);

// Reads references in two ways: a prefab's template is fetched and assigned at once, while an
// object path is queued for later. Both end in Assign, so they follow the same component rules.
template <typename T>
struct FieldCodec<Ref<T>> {
    static_assert(std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>,
                  "references point at objects or components");

    // Returns the error text, or nullopt on success. It takes no context because for queued
    // references it runs after Read has returned, and whoever calls it does the reporting.
    static std::optional<std::string> Assign(Ref<T>& field, GameObject& target,
                                             const std::string& componentName) {
        if constexpr (std::is_same_v<T, GameObject>) {
            if (!componentName.empty()) return "a reference to an object takes no component";
            field = Ref<T>(target);
            return std::nullopt;
        } else {
            // Without a name, the component is looked up by the field's own type; with one, the
            // lookup gives a plain Component that still has to be checked against T.
            Component* c = componentName.empty() ? static_cast<Component*>(target.GetComponent<T>().TryGet())
                                                 : FindComponentByName(target, componentName);
            if (!c)
                return "object '" + target.path() + "' has no " +
                       (componentName.empty() ? ShortTypeName<T>() : componentName) + " component";
            // A named component can exist on the target and still be of a type this field cannot
            // hold.
            T* typed = dynamic_cast<T*>(c);
            if (!typed) return componentName + " on '" + target.path() + "' is not a " + ShortTypeName<T>();
            field = Ref<T>(typed);
            return std::nullopt;
        }
    }

    // null | {"ref": "path", "component": "Type"} | {"prefab": "prefabs/file.json"}
    static bool Read(const Json& j, Ref<T>& out, ReadContext& ctx) {
        // Cleared before anything is checked, so both null and a failed read leave the field empty
        // instead of keeping an earlier target.
        out.Reset();
        if (j.is_null()) return true;
        if (!j.is_object())
            return ctx.Problem("expected a reference {\"ref\": ...} or {\"prefab\": ...}"), false;
        std::string component;
        // Unknown keys are refused, so a misspelt "component" is reported instead of silently
        // falling back to lookup by type.
        for (auto& [key, value] : j.items()) {
            if (key != "ref" && key != "prefab" && key != "component")
                return ctx.Problem("unknown key '" + key + "' in a reference"), false;
        }
        if (j.contains("component")) {
            if (!j["component"].is_string()) return ctx.Problem("\"component\" must be a type name"), false;
            component = j["component"].get<std::string>();
        }
        // Equal answers mean both keys or neither, and both cases are refused; exactly one passes.
        if (j.contains("ref") == j.contains("prefab"))
            return ctx.Problem("a reference needs exactly one of \"ref\" and \"prefab\""), false;
        if (j.contains("prefab")) {
            if (!j["prefab"].is_string()) return ctx.Problem("\"prefab\" must be a file path"), false;
            if (!ctx.prefabs) return ctx.Problem("prefab references are not available here"), false;
            // Template is given `ctx` to report through, so a null result adds no problem of its
            // own here.
            GameObject* tmpl = ctx.prefabs->Template(j["prefab"].get<std::string>(), ctx);
            if (!tmpl) return false;
            if (auto err = Assign(out, *tmpl, component)) return ctx.Problem(*err), false;
            return true;
        }
        if (!j["ref"].is_string()) return ctx.Problem("\"ref\" must be an object path"), false;
        // The target may come later in the same file and not exist yet, so the field's address is
        // kept for the callback to fill in.
        Ref<T>* field = &out;
        PendingReference pending;
        // Where the reference stands is stored with it, since ctx.path changes as reading moves on
        // and a failed lookup must still name this spot.
        pending.file = ctx.file;
        pending.jsonPath = ctx.path;
        pending.objectPath = j["ref"].get<std::string>();
        pending.componentName = component;
        pending.scopeRoot = ctx.scopeRoot;
        // Captures the component name by value and not the context, because it runs after this
        // call has ended.
        pending.assign = [field, component](GameObject& target) { return Assign(*field, target, component); };
        ctx.references.push_back(std::move(pending));
        // True means only that the reference is well formed; whether its object exists is known
        // once the callback's target is looked up.
        return true;
    }

    // A reference without a target is written as null, which Read accepts as an empty one.
    static Json Write(const Ref<T>& v, WriteContext& ctx) {
        T* target = v.TryGet();
        if (!target) return nullptr;
        GameObject* object;
        if constexpr (std::is_same_v<T, GameObject>)
            object = target;
        else
            object = &target->gameObject();
        Json j = Json::object();
        // Prefabs are tried before scene paths. Either lookup may be unset, which counts as no
        // answer; if neither knows the object, null is written.
        if (auto prefab = ctx.prefabOf ? ctx.prefabOf(*object) : std::nullopt) {
            j["prefab"] = *prefab;
        } else if (auto path = ctx.pathOf ? ctx.pathOf(*object) : std::nullopt) {
            j["ref"] = *path;
        } else {
            return nullptr;
        }
        // Naming the component makes Read look up that type instead of whatever GetComponent<T>
        // finds, which matters when T is a base class.
        if constexpr (!std::is_same_v<T, GameObject>) j["component"] = target->typeName();
        return j;
    }
};

// {"target": {"ref": "HUD/Restart", "component": "RestartButton"}, "method": "RestartLevel"}
template <>
struct FieldCodec<PersistentCall> {
    // Needs exactly these two keys. The method is kept as text and not checked against the target
    // here.
    static bool Read(const Json& j, PersistentCall& out, ReadContext& ctx) {
        if (!j.is_object() || !j.contains("target") || !j.contains("method") || !j["method"].is_string() ||
            j.size() != 2)
            return ctx.Problem(
                       "expected {\"target\": {\"ref\": ..., \"component\": ...}, \"method\": \"Name\"}"),
                   false;
        out.method = j["method"].get<std::string>();
        ReadContext::Segment seg(ctx, "target");
        // Follows the reference rules above, so a null target is accepted and an object path stays
        // pending; `out` must therefore keep its address until it is resolved.
        return FieldCodec<Ref<Component>>::Read(j["target"], out.target, ctx);
    }
    static Json Write(const PersistentCall& v, WriteContext& ctx) {
        return Json{{"target", FieldCodec<Ref<Component>>::Write(v.target, ctx)}, {"method", v.method}};
    }
};

}  // namespace engine::content
