#pragma once
// Where the game keeps its stored preferences, analytics lines and log.
#include <filesystem>
#include <optional>

namespace engine {

// $XDG_DATA_HOME/orbdance, else ~/.local/share/orbdance; an override wins.
std::filesystem::path ResolveDataDirectory(const std::optional<std::filesystem::path>& override);
// Creates the directory if needed (throws std::runtime_error naming it if that fails) and
// says whether files can be written there: a read-only directory still lets the game play,
// with its progress kept in memory.
bool PrepareDataDirectory(const std::filesystem::path& dir);
// Makes what was just written there outlast the page or process: nothing to do where the
// files are on a disk; the browser copies the directory into IndexedDB (data_directory_commit_browser.cpp).
void CommitDataDirectory(const std::filesystem::path& dir);

}  // namespace engine
