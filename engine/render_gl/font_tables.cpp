#include "engine/render_gl/font_tables.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace engine::gl {

namespace {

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

// Whether a simple glyph's outline (`contours` >= 0) fits in its `length` bytes at `at`.
bool SimpleGlyphFits(const FontTableReader& r, std::size_t at, std::size_t length, int contours) {
    std::size_t p = 10 + 2 * static_cast<std::size_t>(contours);
    if (p + 2 > length) return false;
    const std::size_t points = contours == 0 ? 0 : std::size_t{r.U16(at + p - 2)} + 1;
    p += 2 + r.U16(at + p);  // instructions
    std::size_t coordinates = 0;
    for (std::size_t n = 0; n < points;) {
        if (p >= length) return false;
        const unsigned flags = r.U8(at + p++);
        std::size_t repeat = 1;
        if (flags & 8) {
            if (p >= length) return false;
            repeat += r.U8(at + p++);
        }
        const std::size_t x = (flags & 2) ? 1 : (flags & 16) ? 0 : 2;
        const std::size_t y = (flags & 4) ? 1 : (flags & 32) ? 0 : 2;
        coordinates += (x + y) * repeat;
        n += repeat;
    }
    return p + coordinates <= length;
}

struct CompositeWalk {
    bool fits = true;
    std::vector<std::size_t> parts;
};

CompositeWalk CompositeParts(const FontTableReader& r, std::size_t at, std::size_t length) {
    CompositeWalk walk;
    std::size_t p = 10;
    for (bool more = true; more;) {
        if (p + 4 > length) return {false, {}};
        const unsigned flags = r.U16(at + p);
        walk.parts.push_back(r.U16(at + p + 2));
        p += 4 + ((flags & 1) ? 4 : 2);
        if (flags & 8)
            p += 2;
        else if (flags & 0x40)
            p += 4;
        else if (flags & 0x80)
            p += 8;
        if (p > length) return {false, {}};
        more = (flags & 0x20) != 0;
    }
    return walk;
}

std::optional<std::string> CheckCharacterMap(const FontTableReader& r, const FontTableSpan& cmap) {
    if (cmap.length < 4) return "cmap table too short";
    const std::size_t count = r.U16(cmap.offset + 2);
    if (4 + 8 * count > cmap.length) return "cmap encoding records past the table";
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t sub = r.U32(cmap.offset + 4 + 8 * i + 4);
        const std::size_t at = cmap.offset + sub;
        if (sub + 4 > cmap.length) return "cmap subtable past the table";
        const unsigned format = r.U16(at);
        const std::size_t room = cmap.length - sub;
        if (format == 0) {
            if (room < 6 + 256) return "cmap format 0 past the table";
        } else if (format == 6) {
            if (room < 10 || room < 10 + 2 * std::size_t{r.U16(at + 8)})
                return "cmap format 6 past the table";
        } else if (format == 4) {
            if (room < 14) return "cmap format 4 past the table";
            const std::size_t segments = r.U16(at + 6) / 2;
            const std::size_t ends = at + 14, starts = ends + 2 * segments + 2,
                              deltas = starts + 2 * segments, ranges = deltas + 2 * segments;
            if (ranges + 2 * segments > cmap.offset + cmap.length)
                return "cmap format 4 segments past the table";
            for (std::size_t s = 0; s < segments; ++s) {
                const std::size_t rangeOffset = r.U16(ranges + 2 * s);
                if (rangeOffset == 0) continue;
                const unsigned start = r.U16(starts + 2 * s), end = r.U16(ends + 2 * s);
                if (end < start) continue;
                const std::size_t last = ranges + 2 * s + rangeOffset + 2 * std::size_t{end - start};
                if (last + 2 > cmap.offset + cmap.length) return "cmap format 4 glyph array past the table";
            }
        } else if (format == 12 || format == 13) {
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
    const auto& head = tables["head"];
    const auto& hhea = tables["hhea"];
    const auto& maxp = tables["maxp"];
    const auto& hmtx = tables["hmtx"];
    const auto& loca = tables["loca"];
    const auto& glyf = tables["glyf"];
    if (head.length < 54 || hhea.length < 36 || maxp.length < 6) return "head, hhea or maxp table too short";
    const std::size_t glyphs = r.U16(maxp.offset + 4);
    const int locaFormat = r.I16(head.offset + 50);
    if (locaFormat != 0 && locaFormat != 1) return "unknown glyph location format";
    const std::size_t entry = locaFormat == 0 ? 2 : 4;
    if (loca.length / entry < glyphs + 1) return "loca table shorter than the glyph count";
    const std::size_t longMetrics = r.U16(hhea.offset + 34);
    if (longMetrics == 0 || longMetrics > glyphs) return "bad horizontal metrics count";
    if (hmtx.length < 4 * longMetrics + 2 * (glyphs - longMetrics)) return "hmtx table too short";
    if (auto bad = CheckCharacterMap(r, tables["cmap"])) return bad;

    // Every glyph's outline inside glyf, and composites that end (no cycles, little depth).
    const auto location = [&](std::size_t g) -> std::size_t {
        return locaFormat == 0 ? std::size_t{r.U16(loca.offset + 2 * g)} * 2 : r.U32(loca.offset + 4 * g);
    };
    std::vector<std::vector<std::size_t>> parts(glyphs);
    for (std::size_t g = 0; g < glyphs; ++g) {
        const std::size_t from = location(g), to = location(g + 1);
        if (to < from || to > glyf.length) return "glyph " + std::to_string(g) + " outside the glyf table";
        const std::size_t length = to - from;
        if (length == 0) continue;
        if (length < 10) return "glyph " + std::to_string(g) + " too short";
        const std::size_t at = glyf.offset + from;
        const int contours = r.I16(at);
        if (contours >= 0) {
            if (!SimpleGlyphFits(r, at, length, contours))
                return "glyph " + std::to_string(g) + " past its data";
        } else {
            auto walk = CompositeParts(r, at, length);
            if (!walk.fits) return "composite glyph " + std::to_string(g) + " past its data";
            for (std::size_t part : walk.parts)
                if (part >= glyphs) return "composite glyph " + std::to_string(g) + " names no glyph";
            parts[g] = std::move(walk.parts);
        }
    }
    constexpr int kDeepest = 8;
    std::vector<int> depth(glyphs, -1);  // -2 while being walked
    std::function<int(std::size_t)> depthOf = [&](std::size_t g) -> int {
        if (depth[g] >= 0) return depth[g];
        if (depth[g] == -2) return kDeepest + 1;  // a cycle
        depth[g] = -2;
        int deepest = 0;
        for (std::size_t part : parts[g]) {
            deepest = std::max(deepest, 1 + depthOf(part));
            if (deepest > kDeepest) break;
        }
        return depth[g] = deepest;
    };
    for (std::size_t g = 0; g < glyphs; ++g)
        if (!parts[g].empty() && depthOf(g) > kDeepest)
            return "composite glyph " + std::to_string(g) + " nests too deep or contains itself";

    if (const auto& kern = tables["kern"]; kern.present) {
        if (kern.length < 18) return "kern table too short";
        const std::size_t pairs = r.U16(kern.offset + 10);
        if (18 + 6 * pairs > kern.length) return "kern pairs past the table";
    }
    return std::nullopt;
}

}  // namespace engine::gl
