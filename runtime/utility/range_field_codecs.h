/*
 * Reads and writes both range types through one template, whose Bound parameter picks the codec
 * for the two values. The specialisations at the end tie each range type to it. Reading is all or
 * nothing: problems go to the context, and the field changes only if every key was good.
 */
#pragma once
// IntRange and FloatRange as component fields in content: {"min": 0, "max": 1}. A bound the
// value leaves out keeps the field's current value.
#include "engine/content/field_codec.h"
#include "runtime/utility/float_range.h"
#include "runtime/utility/int_range.h"

namespace Vantrel::Runtime::Utility::detail {

template <typename Range, typename Bound>
struct RangeCodec {
    static bool Read(const engine::content::Json& j, Range& out, engine::content::ReadContext& ctx) {
        using engine::content::FieldCodec;
        if (!j.is_object()) return ctx.Problem("expected a range {\"min\": ..., \"max\": ...}"), false;
        // Starting from the field's value lets a field of 2 to 5 read {"max": 9} as 2 to 9, and an
        // empty object change nothing.
        Range value = out;
        bool ok = true;
        for (auto& [key, bound] : j.items()) {
            engine::content::ReadContext::Segment seg(ctx, key);
            // Read stands before && ok, so a bad first bound does not stop the second from being
            // read and its problems reported.
            if (key == "min")
                ok = FieldCodec<Bound>::Read(bound, value.min, ctx) && ok;
            else if (key == "max")
                ok = FieldCodec<Bound>::Read(bound, value.max, ctx) && ok;
            else
                ok = (ctx.Problem("unknown key '" + key + "' in a range"), false);
        }
        if (ok) out = value;
        return ok;
    }
    static engine::content::Json Write(const Range& v, engine::content::WriteContext&) {
        return engine::content::Json{{"min", v.min}, {"max", v.max}};
    }
};

}  // namespace Vantrel::Runtime::Utility::detail

namespace engine::content {

template <>
struct FieldCodec<Vantrel::Runtime::Utility::IntRange>
    : Vantrel::Runtime::Utility::detail::RangeCodec<Vantrel::Runtime::Utility::IntRange, int> {};
template <>
struct FieldCodec<Vantrel::Runtime::Utility::FloatRange>
    : Vantrel::Runtime::Utility::detail::RangeCodec<Vantrel::Runtime::Utility::FloatRange, float> {};

}  // namespace engine::content
