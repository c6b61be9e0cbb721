/*
 * Chooses the font file to load. A path from the caller, or failing that from the environment,
 * becomes the sole candidate; the built-in paths are listed only when neither is given.
 */
#include "engine/render_gl/font_file.h"

#include <cstdlib>

namespace engine::gl {

namespace {

const char* const kDefaultFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    "/usr/local/share/fonts/DejaVuSans-Bold.ttf",
};

std::optional<std::filesystem::path> Configured(const std::optional<std::filesystem::path>& configured) {
    if (configured) return configured;
    // An empty variable counts as unset.
    if (const char* env = std::getenv(kFontEnvironmentVariable); env && *env)
        return std::filesystem::path(env);
    return std::nullopt;
}

}  // namespace

std::vector<std::filesystem::path> FontCandidates(const std::optional<std::filesystem::path>& configured) {
    if (auto chosen = Configured(configured)) return {*chosen};
    return {std::begin(kDefaultFonts), std::end(kDefaultFonts)};
}

std::filesystem::path FindFontFile(const std::optional<std::filesystem::path>& configured) {
    const auto candidates = FontCandidates(configured);
    // The error_code form does not throw on a path that cannot be examined; such a path just
    // counts as no file and the search goes on.
    std::error_code ec;
    for (const auto& c : candidates)
        if (std::filesystem::is_regular_file(c, ec)) return c;
    // Asked again only to pick the message. A configured list has exactly one entry, so front()
    // exists.
    if (Configured(configured))
        throw FontError("font file " + candidates.front().string() + " does not exist (from --font or " +
                        kFontEnvironmentVariable + ")");
    std::string tried;
    for (const auto& c : candidates) tried += (tried.empty() ? "" : ", ") + c.string();
    throw FontError("no UI font found (tried " + tried + "); install fonts-dejavu-core or point " +
                    kFontEnvironmentVariable + " or --font at a .ttf file");
}

}  // namespace engine::gl
