#pragma once
// Layer masks in content: an integer mask (512 is layer 9) or a list of layer names
// (["Background", "LookAtableLayer"]).
#include "engine/content/field_codec.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/layer_names.h"

namespace engine::content {

template <>
struct FieldCodec<LayerMask> {
    static bool Read(const Json& j, LayerMask& out, ReadContext& ctx) {
        if (j.is_number_integer()) {
            const long long v = j.get<long long>();
            if (v < INT32_MIN || v > UINT32_MAX) return ctx.Problem("a layer mask is a 32-bit number"), false;
            out = LayerMask(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
            return true;
        }
        if (!j.is_array()) return ctx.Problem("expected a layer mask: a number or a list of layer names"), false;
        std::int32_t mask = 0;
        for (std::size_t i = 0; i < j.size(); ++i) {
            ReadContext::Segment seg(ctx, i);
            if (!j[i].is_string()) return ctx.Problem("expected a layer name"), false;
            const int layer = LayerNames::Find(j[i].get<std::string>());
            if (layer < 0) return ctx.Problem("no layer is named '" + j[i].get<std::string>() + "'"), false;
            mask |= static_cast<std::int32_t>(1u << layer);
        }
        out = LayerMask(mask);
        return true;
    }
    static Json Write(const LayerMask& v, WriteContext&) { return static_cast<std::int64_t>(static_cast<std::uint32_t>(v.value)); }
};

}  // namespace engine::content
