#pragma once
// Reading a whole file the game did not write itself (content, scripts, fonts, stored
// progress). The file is opened without blocking, so a FIFO or a device in its place never
// stalls start-up; anything but a regular file is refused, and so is one past a size limit.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

enum class FileReadStatus { Ok, Missing, Failed };

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Failed;
    std::string bytes;    // the whole file when Ok
    std::string problem;  // why not, when Failed ("not a regular file", "larger than ...")
};

// Missing when the file (or a parent directory) does not exist.
FileReadResult ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// "12 MiB", "300 KiB", "17 bytes": sizes in messages.
std::string ByteSizeText(std::size_t bytes);

}  // namespace engine
