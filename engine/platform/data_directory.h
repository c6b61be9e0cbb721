#pragma once
// Where the game keeps its stored preferences, analytics lines and log.
#include <filesystem>
#include <optional>

namespace engine {

// $XDG_DATA_HOME/orbdance, else ~/.local/share/orbdance; an override wins.
std::filesystem::path ResolveDataDirectory(const std::optional<std::filesystem::path>& override);
// Creates the directory if needed and checks that files can be written there; throws
// std::runtime_error naming the directory otherwise.
void PrepareDataDirectory(const std::filesystem::path& dir);

}  // namespace engine
