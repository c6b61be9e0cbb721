#include <filesystem>

#include "engine/platform/data_directory.h"

namespace engine {

// A written file is already where the next start reads it.
void CommitDataDirectory(const std::filesystem::path&) {}

}  // namespace engine
