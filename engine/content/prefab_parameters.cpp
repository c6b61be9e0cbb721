/*
 * Fills named values into a JSON tree in three steps that share one ParameterValues map: declared
 * defaults are collected, an instance's values overwrite them, and the result is substituted into
 * the objects. The order matters, because the second step accepts only names already in the map
 * and compares kinds with the value stored there. Mistakes are recorded in the read context and
 * the walk goes on, so one pass can report several.
 */
#include "engine/content/prefab_parameters.h"

#include "engine/content/field_codec.h"

namespace engine::content {

namespace {

// Integers and fractions are one kind: a default of 2 takes 2.5.
std::string ParameterKind(const Json& j) {
    return j.is_number() ? "a number" : JsonTypeName(j);
}

// With a second key beside it, as in {"parameter": "a", "x": 1}, the object is plain data and is
// walked like any other. The result points into `node` and need not be a string.
const Json* ParameterUse(const Json& node) {
    if (!node.is_object() || node.size() != 1) return nullptr;
    const auto it = node.find("parameter");
    return it == node.end() ? nullptr : &*it;
}

}  // namespace

ParameterValues ReadParameterDeclarations(const Json& doc, ReadContext& ctx) {
    ParameterValues values;
    const auto it = doc.find("parameters");
    if (it == doc.end()) return values;
    ReadContext::Segment seg(ctx, "parameters");
    if (!it->is_object()) {
        ctx.Problem("expected an object of parameter names and their defaults");
        return values;
    }
    for (auto& [name, value] : it->items()) {
        // SubstituteParameters returns a value without looking inside it, so a default that was
        // itself a use would stay unreplaced.
        if (ParameterUse(value)) {
            ReadContext::Segment item(ctx, name);
            ctx.Problem("a default cannot be another parameter");
            continue;
        }
        values.emplace(name, value);
    }
    return values;
}

void ApplyParameterValues(const Json& given, const std::string& declaringFile, ParameterValues& values,
                          ReadContext& ctx) {
    if (!given.is_object()) {
        ctx.Problem("expected an object of parameter names and values");
        return;
    }
    for (auto& [name, value] : given.items()) {
        ReadContext::Segment seg(ctx, name);
        const auto it = values.find(name);
        // A null default has no kind to compare, so it takes a value of any kind.
        if (it == values.end()) {
            ctx.Problem(declaringFile + " declares no parameter '" + ShortForMessage(name) + "'");
        } else if (!it->second.is_null() && ParameterKind(it->second) != ParameterKind(value)) {
            ctx.Problem("expected " + ParameterKind(it->second) + " like the default of '" + name + "' in " +
                        declaringFile + ", got " + ParameterKind(value));
        } else {
            it->second = value;
        }
    }
}

std::optional<Json> SubstituteParameters(const Json& spec, const ParameterValues& values, ReadContext& ctx) {
    if (const Json* use = ParameterUse(spec)) {
        const auto it = use->is_string() ? values.find(use->get_ref<const std::string&>()) : values.end();
        if (it != values.end()) return it->second;
        ReadContext::Segment seg(ctx, "parameter");
        ctx.Problem(use->is_string() ? "no parameter '" + ShortForMessage(use->get<std::string>()) +
                                           "' is declared in this file's \"parameters\""
                                     : "expected a parameter name, got " + JsonTypeName(*use));
        return std::nullopt;
    }
    // Stays empty until a child changes, then copies `spec` once and takes later replacements too.
    // With n = 2, [1, {"parameter": "n"}, 3] is copied at i = 1 and becomes [1, 2, 3]. The loops
    // walk `spec`, so writing to the copy cannot disturb them.
    std::optional<Json> copy;
    if (spec.is_object()) {
        for (auto it = spec.begin(); it != spec.end(); ++it) {
            ReadContext::Segment seg(ctx, it.key());
            if (auto replaced = SubstituteParameters(*it, values, ctx)) {
                if (!copy) copy = spec;
                (*copy)[it.key()] = std::move(*replaced);
            }
        }
    } else if (spec.is_array()) {
        for (std::size_t i = 0; i < spec.size(); ++i) {
            ReadContext::Segment seg(ctx, i);
            if (auto replaced = SubstituteParameters(spec[i], values, ctx)) {
                if (!copy) copy = spec;
                (*copy)[i] = std::move(*replaced);
            }
        }
    }
    return copy;
}

}  // namespace engine::content
