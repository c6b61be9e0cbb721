/*
 * Converts JSON lists and texts into vectors, rotations and colours, and words the type part of
 * error messages. ReadNumbers records its own problems, so its callers just return false, while
 * ParseColor reports nothing and FieldCodec<Color>::Read does it instead.
 */
#include "engine/content/field_codec.h"

#include <cstdio>

namespace engine::content {

std::string JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a text";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

// `out` needs room for `count` floats and may be partly filled on failure: [1, "x", 3] writes the
// first number, then reports index 1. Callers therefore pass a local array.
bool ReadNumbers(const Json& j, float* out, std::size_t count, ReadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() != count) {
        ctx.Problem(std::string("expected ") + what + " (a list of " + std::to_string(count) +
                    " numbers), got " + JsonTypeName(j) +
                    (j.is_array() ? " of " + std::to_string(j.size()) : ""));
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) {
            ReadContext::Segment seg(ctx, i);
            ctx.Problem("expected a number, got " + JsonTypeName(j[i]));
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

bool FieldCodec<Quaternion>::Read(const Json& j, Quaternion& out, ReadContext& ctx) {
    if (j.is_object()) {
        if (j.size() != 1 || !j.contains("quaternion"))
            return ctx.Problem("a rotation object holds exactly {\"quaternion\": [x, y, z, w]}"), false;
        ReadContext::Segment seg(ctx, "quaternion");
        float q[4];
        if (!ReadNumbers(j["quaternion"], q, 4, ctx, "a quaternion")) return false;
        // Content lists x, y, z, w but this constructor takes w first, so [0, 0, 0, 1] becomes the
        // identity rotation.
        const Quaternion value(q[3], q[0], q[1], q[2]);
        // Normalising divides by the length, which would give unusable numbers for a zero
        // quaternion.
        if (glm::length(value) < 1e-6f) return ctx.Problem("a rotation quaternion must not be zero"), false;
        out = glm::normalize(value);
        return true;
    }
    float e[3];
    if (!ReadNumbers(j, e, 3, ctx, "Euler angles in degrees")) return false;
    out = QuaternionFromEuler({e[0], e[1], e[2]});
    return true;
}

// Writes the quaternion form, so a value read back does not pass through Euler angles.
Json FieldCodec<Quaternion>::Write(const Quaternion& v, WriteContext&) {
    return Json{{"quaternion", Json::array({v.x, v.y, v.z, v.w})}};
}

std::optional<Color> ParseColor(const Json& j) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
        unsigned parts[4] = {0, 0, 0, 255};
        // "#FF8000" has (7 - 1) / 2 = 3 pairs, giving 255, 128 and 0, and alpha keeps its preset
        // 255.
        for (std::size_t i = 0; i < (s.size() - 1) / 2; ++i) {
            const std::string hex = s.substr(1 + i * 2, 2);
            // stoul would also accept a sign or leading space, as in "+F", so each pair is first
            // checked to be hex digits.
            if (hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
            parts[i] = static_cast<unsigned>(std::stoul(hex, nullptr, 16));
        }
        return Color(parts[0] / 255.f, parts[1] / 255.f, parts[2] / 255.f, parts[3] / 255.f);
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return std::nullopt;
    // Three numbers leave alpha at 1. List values are taken as they are, without clamping to 0..1.
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return std::nullopt;
        c[i] = j[i].get<float>();
    }
    return Color(c[0], c[1], c[2], c[3]);
}

bool FieldCodec<Color>::Read(const Json& j, Color& out, ReadContext& ctx) {
    auto c = ParseColor(j);
    if (!c)
        return ctx.Problem("expected a colour ([r, g, b], [r, g, b, a] or \"#RRGGBB\"), got " +
                           JsonTypeName(j)),
               false;
    out = *c;
    return true;
}

}  // namespace engine::content
