#pragma once
#include <filesystem>

namespace app {

// Prints one line per problem ("file:json-path: message") and returns 1 if there are any.
int RunValidate(const std::filesystem::path& contentDir);

}  // namespace app
