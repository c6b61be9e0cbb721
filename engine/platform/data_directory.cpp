/*
 * Chooses the directory for the game's files from an override or the environment, then creates it
 * and probes whether it can be written.
 */
#include "engine/platform/data_directory.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace engine {

std::filesystem::path ResolveDataDirectory(const std::optional<std::filesystem::path>& override) {
    if (override) return *override;
    // An empty variable counts as unset; otherwise an empty XDG_DATA_HOME would give the relative
    // path "orbdance".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "orbdance";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "orbdance";
    return std::filesystem::current_path() / "orbdance-data";
}

bool PrepareDataDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir))
        throw std::runtime_error("data directory " + dir.string() + " cannot be created" +
                                 (ec ? ": " + ec.message() : std::string()));
    // Creating a file in a directory needs search permission as well as write permission, so both
    // are tested.
    return ::access(dir.c_str(), W_OK | X_OK) == 0;
}

}  // namespace engine
