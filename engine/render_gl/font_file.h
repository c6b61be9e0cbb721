#pragma once
// Where the UI font comes from: a path given on the command line, else $ORBDANCE_FONT, else
// DejaVu Sans Bold where Debian's fonts-dejavu-core puts it.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::gl {

class FontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kFontEnvironmentVariable = "ORBDANCE_FONT";

// The candidates in the order they are tried.
std::vector<std::filesystem::path> FontCandidates(const std::optional<std::filesystem::path>& configured);

// The first candidate that exists; FontError listing what was tried when none does. A
// configured path (option or variable) that does not exist is an error of its own, so a
// typo is never covered by the fallback.
std::filesystem::path FindFontFile(const std::optional<std::filesystem::path>& configured);

}  // namespace engine::gl
