/*
 * Checks a TrueType font's tables before a reader that trusts their contents uses them, and
 * returns a description of the first problem or nothing. CheckFontTables goes from the table
 * directory to table sizes, the character map, glyph outlines, composite glyphs and kerning. The
 * order matters, because later steps read at places that earlier ones proved to be inside the
 * data. Outlines yield their largest coordinate as well, from which the reach of composites is
 * worked out.
 */
#include "engine/render_gl/font_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace engine::gl {

namespace {

// Offsets count from the start of the file, not of the font. The default value, with present
// false, is what a map lookup yields for a missing tag.
struct FontTableSpan {
    std::size_t offset = 0;
    std::size_t length = 0;
    bool present = false;
};

class FontTableReader {
public:
    FontTableReader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    // Whether `bytes` bytes at `at` lie inside the data (without overflow).
    bool Has(std::size_t at, std::size_t bytes) const { return at <= size_ && bytes <= size_ - at; }
    unsigned U8(std::size_t at) const { return data_[at]; }
    // Bytes 0x01 0x02 read as 258.
    std::uint16_t U16(std::size_t at) const {
        return static_cast<std::uint16_t>(data_[at] << 8 | data_[at + 1]);
    }
    std::int16_t I16(std::size_t at) const { return static_cast<std::int16_t>(U16(at)); }
    std::uint32_t U32(std::size_t at) const {
        return static_cast<std::uint32_t>(U16(at)) << 16 | static_cast<std::uint32_t>(U16(at + 2));
    }

private:
    const unsigned char* data_;
    std::size_t size_;
};

// The largest coordinate (x or y, in font units) of a simple glyph's outline (`contours`
// >= 0) in its `length` bytes at `at`, or nothing when the outline does not fit.
std::optional<double> SimpleGlyphExtent(const FontTableReader& r, std::size_t at, std::size_t length,
                                        int contours) {
    // A 10-byte header, then 2 bytes per contour end: with 2 contours p is 14, where the
    // instruction length sits, and the last contour end is at 12.
    std::size_t p = 10 + 2 * static_cast<std::size_t>(contours);
    if (p + 2 > length) return std::nullopt;
    // Contour ends are point indices, so the last one plus one is the number of points.
    const std::size_t points = contours == 0 ? 0 : std::size_t{r.U16(at + p - 2)} + 1;
    // Contour ends must rise; the reader looks one point past a contour that starts off the
    // curve, which is past the outline when that contour is a single last point.
    std::size_t lastStart = 0;
    for (int c = 1; c < contours; ++c) {
        const std::size_t end = r.U16(at + 10 + 2 * static_cast<std::size_t>(c));
        const std::size_t before = r.U16(at + 8 + 2 * static_cast<std::size_t>(c));
        // Ends 3 and 7 put the second contour's start at 4; ends 3 and 3 would leave it empty and
        // are refused.
        if (end <= before) return std::nullopt;
        lastStart = before + 1;
    }
    // The skip may carry p past the end, so every read after it compares p with length first.
    p += 2 + r.U16(at + p);  // instructions
    std::vector<unsigned char> flags;
    flags.reserve(points);
    while (flags.size() < points) {
        if (p >= length) return std::nullopt;
        const unsigned char f = static_cast<unsigned char>(r.U8(at + p++));
        std::size_t repeat = 1;
        // Bit 8 says a repeat count follows: flag 9 followed by 3 stands for four equal flags.
        // Repeats beyond the point count are dropped.
        if (f & 8) {
            if (p >= length) return std::nullopt;
            repeat += r.U8(at + p++);
        }
        for (std::size_t i = 0; i < repeat && flags.size() < points; ++i) flags.push_back(f);
    }
    // For example, ends 3 and 4 make point 4 a contour of its own, which must then be on the curve
    // (bit 1).
    if (points > 0 && lastStart == points - 1 && !(flags.back() & 1)) return std::nullopt;
    double extent = 0;
    // All x values are stored before all y values, so p runs on from the first pass into the
    // second.
    for (int axis = 0; axis < 2; ++axis) {
        const unsigned shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
        int value = 0;
        for (unsigned char f : flags) {
            // A short delta is one byte whose sign comes from sameBit. Otherwise sameBit means the
            // coordinate is unchanged and takes no bytes, and without it a signed 2-byte delta
            // follows.
            if (f & shortBit) {
                if (p + 1 > length) return std::nullopt;
                const int d = static_cast<int>(r.U8(at + p++));
                value += (f & sameBit) ? d : -d;
            } else if (!(f & sameBit)) {
                if (p + 2 > length) return std::nullopt;
                value += r.I16(at + p);
                p += 2;
            }
            // The sum is wrapped to 16 bits before measuring: 32767 plus 1 becomes -32768 and
            // counts as 32768.
            extent = std::max(extent, std::abs(static_cast<double>(static_cast<std::int16_t>(value))));
        }
    }
    return extent;
}

// A point (x, y) of the part lands at (a*x + c*y + e, b*x + d*y + f).
struct CompositePart {
    std::size_t glyph = 0;
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;  // the part's transform
};

struct CompositeWalk {
    bool fits = true;
    std::vector<CompositePart> parts;
};

// Lists the parts of a composite glyph without following them. When fits is false the parts are
// empty and the glyph must be refused.
CompositeWalk CompositeParts(const FontTableReader& r, std::size_t at, std::size_t length) {
    CompositeWalk walk;
    std::size_t p = 10;
    // Fixed point with 14 fraction bits: 0x4000 is 1 and 0xC000 is -1.
    const auto f2dot14 = [&](std::size_t q) { return r.I16(at + q) / 16384.0; };
    for (bool more = true; more;) {
        if (p + 4 > length) return {false, {}};
        const unsigned flags = r.U16(at + p);
        CompositePart part;
        part.glyph = r.U16(at + p + 2);
        p += 4;
        // Point matching (no x/y offsets) is not supported by the reader, which then reads
        // the rest of the component from the wrong place.
        if (!(flags & 2)) return {false, {}};
        const std::size_t args = (flags & 1) ? 4 : 2;
        // Bytes of transform: one shared scale, separate x and y scales, a full 2x2 matrix, or
        // none. The first flag that matches wins, in the same order as the branches below.
        std::size_t scale = (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
        if (p + args + scale > length) return {false, {}};
        // Offsets are signed in both sizes, so a single byte 0xFE means -2.
        part.e = (flags & 1) ? r.I16(at + p) : static_cast<std::int8_t>(r.U8(at + p));
        part.f = (flags & 1) ? r.I16(at + p + 2) : static_cast<std::int8_t>(r.U8(at + p + 1));
        p += args;
        if (flags & 8) {
            part.a = part.d = f2dot14(p);
        } else if (flags & 0x40) {
            part.a = f2dot14(p);
            part.d = f2dot14(p + 2);
        } else if (flags & 0x80) {
            part.a = f2dot14(p);
            part.b = f2dot14(p + 2);
            part.c = f2dot14(p + 4);
            part.d = f2dot14(p + 6);
        }
        p += scale;
        walk.parts.push_back(part);
        // Each round consumes at least 6 bytes, so the length check ends the loop even if this
        // flag is always set.
        more = (flags & 0x20) != 0;
    }
    return walk;
}

// Checks every encoding record, so the result holds whichever subtable gets used.
std::optional<std::string> CheckCharacterMap(const FontTableReader& r, const FontTableSpan& cmap) {
    if (cmap.length < 4) return "cmap table too short";
    const std::size_t count = r.U16(cmap.offset + 2);
    if (4 + 8 * count > cmap.length) return "cmap encoding records past the table";
    for (std::size_t i = 0; i < count; ++i) {
        // The last 4 of a record's 8 bytes give the subtable's place, counted from the start of
        // cmap.
        const std::size_t sub = r.U32(cmap.offset + 4 + 8 * i + 4);
        const std::size_t at = cmap.offset + sub;
        if (sub + 4 > cmap.length) return "cmap subtable past the table";
        const unsigned format = r.U16(at);
        const std::size_t room = cmap.length - sub;
        if (format == 0) {
            // The reader trusts the subtable's own length.
            if (room < 6 + 256 || r.U16(at + 2) > room) return "cmap format 0 past the table";
        } else if (format == 2) {
            return "cmap format 2 is not supported";
        } else if (format == 6) {
            if (room < 10 || room < 10 + 2 * std::size_t{r.U16(at + 8)})
                return "cmap format 6 past the table";
        } else if (format == 4) {
            if (room < 14) return "cmap format 4 past the table";
            // The field holds twice the segment count.
            const std::size_t segments = r.U16(at + 6) / 2;
            // The reader's binary search takes its steps from these fields, not from the count.
            std::size_t power = 1, log = 0;
            while (power * 2 <= segments) power *= 2, ++log;
            // With 5 segments, power is 4 and log is 2, so the three fields must be 8, 2 and 2.
            if (segments == 0 || r.U16(at + 8) != 2 * power || r.U16(at + 10) != log ||
                r.U16(at + 12) != 2 * segments - 2 * power)
                return "cmap format 4 search fields do not match its segments";
            // Four parallel arrays of 2-byte entries, with 2 extra bytes after the first. For at
            // 100 and 2 segments they start at 114, 120, 124 and 128.
            const std::size_t ends = at + 14, starts = ends + 2 * segments + 2,
                              deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
            if (ranges + 2 * segments > cmap.offset + cmap.length)
                return "cmap format 4 segments past the table";
            for (std::size_t s = 0; s < segments; ++s) {
                const std::size_t rangeOffset = r.U16(ranges + 2 * s);
                // Zero means the segment does not use the glyph array, so there is nothing to
                // bound.
                if (rangeOffset == 0) continue;
                const unsigned start = r.U16(starts + 2 * s), end = r.U16(ends + 2 * s);
                if (end < start) continue;
                // The offset counts from its own entry. With offset 4 and characters 65 to 67, the
                // last glyph number lies 8 bytes past the entry; earlier characters lie before it,
                // so checking the last is enough.
                const std::size_t last = ranges + 2 * s + rangeOffset + 2 * std::size_t{end - start};
                if (last + 2 > cmap.offset + cmap.length) return "cmap format 4 glyph array past the table";
            }
        } else if (format == 12 || format == 13) {
            // Dividing the room avoids multiplying an untested 32-bit count: 40 bytes of room
            // allow (40 - 16) / 12 = 2 groups.
            if (room < 16 || (room - 16) / 12 < r.U32(at + 12)) return "cmap format 12 groups past the table";
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckFontTables(const unsigned char* data, std::size_t size, std::size_t offset) {
    const FontTableReader r(data, size);
    if (!r.Has(offset, 12)) return "too short for a font header";
    const std::size_t tableCount = r.U16(offset + 4);
    // The directory has 16 bytes per table after the 12-byte header.
    if (!r.Has(offset + 12, 16 * tableCount)) return "table directory past the end of the file";
    std::map<std::string, FontTableSpan> tables;
    for (std::size_t i = 0; i < tableCount; ++i) {
        const std::size_t record = offset + 12 + 16 * i;
        const std::string tag(reinterpret_cast<const char*>(data + record), 4);
        FontTableSpan span{r.U32(record + 8), r.U32(record + 12), true};
        if (!r.Has(span.offset, span.length)) return "table '" + tag + "' past the end of the file";
        tables.emplace(tag, span);  // the first of a tag, as the reader looks them up
    }
    // Only TrueType outlines: the renderer never reads CFF ones.
    for (const char* tag : {"cmap", "head", "hhea", "hmtx", "maxp", "loca", "glyf"})
        if (!tables[tag].present) return std::string("no '") + tag + "' table";
    // References into a std::map stay valid when later lookups insert entries, as the one for kern
    // may.
    const auto& head = tables["head"];
    const auto& hhea = tables["hhea"];
    const auto& maxp = tables["maxp"];
    const auto& hmtx = tables["hmtx"];
    const auto& loca = tables["loca"];
    const auto& glyf = tables["glyf"];
    // These minimums cover the fixed fields read below, such as the location format at byte 50 of
    // head.
    if (head.length < 54 || hhea.length < 36 || maxp.length < 6) return "head, hhea or maxp table too short";
    // The font format's own range; a tiny em would make every glyph enormous.
    const unsigned unitsPerEm = r.U16(head.offset + 18);
    if (unitsPerEm < 16 || unitsPerEm > 16384) return "units per em outside 16..16384";
    const std::size_t glyphs = r.U16(maxp.offset + 4);
    const int locaFormat = r.I16(head.offset + 50);
    if (locaFormat != 0 && locaFormat != 1) return "unknown glyph location format";
    const std::size_t entry = locaFormat == 0 ? 2 : 4;
    // One entry more than there are glyphs, because a glyph ends where the next one starts.
    if (loca.length / entry < glyphs + 1) return "loca table shorter than the glyph count";
    const std::size_t longMetrics = r.U16(hhea.offset + 34);
    if (longMetrics == 0 || longMetrics > glyphs) return "bad horizontal metrics count";
    // The first longMetrics glyphs take 4 bytes each and the rest 2: 10 glyphs with 4 long ones
    // need 28.
    if (hmtx.length < 4 * longMetrics + 2 * (glyphs - longMetrics)) return "hmtx table too short";
    if (auto bad = CheckCharacterMap(r, tables["cmap"])) return bad;

    // Every glyph's outline inside glyf, and composites that end (no cycles, little depth).
    const auto location = [&](std::size_t g) -> std::size_t {
        // The short format stores half the offset, so an entry of 50 means byte 100.
        return locaFormat == 0 ? std::size_t{r.U16(loca.offset + 2 * g)} * 2 : r.U32(loca.offset + 4 * g);
    };
    // Filled for all glyphs before any composite is walked, since a part may have a higher number
    // than the glyph using it.
    std::vector<std::vector<CompositePart>> parts(glyphs);
    std::vector<double> extent(glyphs, 0);
    for (std::size_t g = 0; g < glyphs; ++g) {
        const std::size_t from = location(g), to = location(g + 1);
        if (to < from || to > glyf.length) return "glyph " + std::to_string(g) + " outside the glyf table";
        const std::size_t length = to - from;
        // An empty glyph, such as a space, has no outline and keeps extent 0 and no parts.
        if (length == 0) continue;
        if (length < 10) return "glyph " + std::to_string(g) + " too short";
        const std::size_t at = glyf.offset + from;
        const int contours = r.I16(at);
        // A negative contour count marks a composite.
        if (contours >= 0) {
            const auto e = SimpleGlyphExtent(r, at, length, contours);
            if (!e) return "glyph " + std::to_string(g) + " past its data";
            extent[g] = *e;
        } else {
            auto walk = CompositeParts(r, at, length);
            if (!walk.fits) return "composite glyph " + std::to_string(g) + " past its data";
            // walkDepth indexes its vectors by these numbers, so they must be in range first.
            for (const auto& part : walk.parts)
                if (part.glyph >= glyphs) return "composite glyph " + std::to_string(g) + " names no glyph";
            parts[g] = std::move(walk.parts);
        }
    }
    // Composites must end (no cycles, little depth), and their transformed points must stay
    // within the reader's 16-bit coordinates (it scales by the transform's size once more).
    constexpr int kDeepest = 8;
    // -1 is not yet walked and 0 or more is a finished depth, so a part shared by many composites
    // is walked once.
    std::vector<int> depth(glyphs, -1);  // -2 while being walked
    // Parts are finished before their parent because the parent's extent is computed from theirs.
    // A simple glyph has depth 0 and a composite of simple glyphs 1.
    std::function<int(std::size_t)> walkDepth = [&](std::size_t g) -> int {
        if (depth[g] >= 0) return depth[g];
        if (depth[g] == -2) return kDeepest + 1;  // a cycle
        depth[g] = -2;
        int deepest = 0;
        double reach = 0;
        for (const auto& part : parts[g]) {
            deepest = std::max(deepest, 1 + walkDepth(part.glyph));
            // The reach is incomplete from here on, which does no harm: the depth already makes
            // the caller refuse the font.
            if (deepest > kDeepest) break;
            const double m = std::sqrt(part.a * part.a + part.b * part.b);
            const double n = std::sqrt(part.c * part.c + part.d * part.d);
            const double inner = extent[part.glyph];
            // An upper bound per axis, with the part's farthest coordinate assumed in both x and
            // y. For a and d 2, b, c and f 0, e 100 and inner 1000, x gives 2 * (2 * 1000 + 100) =
            // 4200.
            reach = std::max({reach, m * ((std::abs(part.a) + std::abs(part.c)) * inner + std::abs(part.e)),
                              n * ((std::abs(part.b) + std::abs(part.d)) * inner + std::abs(part.f))});
        }
        if (!parts[g].empty()) extent[g] = reach;  // a simple glyph keeps its own
        return depth[g] = deepest;
    };
    for (std::size_t g = 0; g < glyphs; ++g) {
        // Simple glyphs need no walk: they have no parts, and their extent was measured from
        // 16-bit values.
        if (parts[g].empty()) continue;
        if (walkDepth(g) > kDeepest)
            return "composite glyph " + std::to_string(g) + " nests too deep or contains itself";
        if (extent[g] > 32767)
            return "composite glyph " + std::to_string(g) + " reaches past 16-bit coordinates";
    }

    // Kerning is optional, so a font without the table passes.
    if (const auto& kern = tables["kern"]; kern.present) {
        if (kern.length < 18) return "kern table too short";
        const std::size_t pairs = r.U16(kern.offset + 10);
        // Pairs take 6 bytes each after 18 bytes of headers, so 100 pairs need 618.
        if (18 + 6 * pairs > kern.length) return "kern pairs past the table";
    }
    return std::nullopt;
}

}  // namespace engine::gl
