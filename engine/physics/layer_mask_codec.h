#pragma once
// LayerMask fields in content: the mask's number (512) or a list of layer names and numbers
// (["Default", "LookAtableLayer"], [4, 9]). Names are looked up when the file is read, so the
// project's layer names must be in place first. Written back as the number.
#include <string>

#include "engine/content/field_codec.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/layer_names.h"

namespace engine::content {

template <>
struct FieldCodec<LayerMask> {
    static bool Read(const Json& j, LayerMask& out, ReadContext& ctx) {
        if (j.is_number_integer()) {
            const long long v = j.get<long long>();
            if (v < -2147483648LL || v > 4294967295LL)
                return ctx.Problem("a layer mask holds 32 bits"), false;
            out = LayerMask(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
            return true;
        }
        if (!j.is_array())
            return ctx.Problem("expected a layer mask (a number or a list of layers), got " +
                               JsonTypeName(j)),
                   false;
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < j.size(); ++i) {
            ReadContext::Segment seg(ctx, i);
            const Json& item = j[i];
            int layer = -1;
            if (item.is_string()) {
                layer = LayerNames::Find(item.get<std::string>());
                if (layer < 0)
                    return ctx.Problem("no layer is named '" + item.get<std::string>() + "'"), false;
            } else if (item.is_number_integer()) {
                const long long v = item.get<long long>();
                if (v < 0 || v >= LayerNames::kCount)
                    return ctx.Problem("layers are numbered 0 to 31"), false;
                layer = static_cast<int>(v);
            } else {
                return ctx.Problem("expected a layer name or number, got " + JsonTypeName(item)), false;
            }
            bits |= 1u << layer;
        }
        out = LayerMask(static_cast<std::int32_t>(bits));
        return true;
    }
    static Json Write(const LayerMask& v, WriteContext&) { return v.value; }
};

}  // namespace engine::content
