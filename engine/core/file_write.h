#pragma once
// Writing the files the game makes (report, dump, statistics, recordings, sound, pictures,
// logs). A FIFO or a device where the file should be is refused at once: opening one could
// wait for a reader for ever, and writing to /dev/full or the like only looks like success.
// Every write and the close are checked, so a full disk is an error naming the file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Why `file` cannot be an output ("not a regular file", "no directory out"), or nullopt when
// it is a writable regular file or may be made in its directory. Never opens the file.
std::optional<std::string> OutputFileProblem(const std::filesystem::path& file);

// A whole document (a report, a dump, a picture): written to a temporary file beside it and
// renamed over it, so a reader never sees half of one and a failed write leaves the old file.
// Returns the problem ("cannot write: No space left on device"), or nullopt.
std::optional<std::string> WriteWholeFile(const std::filesystem::path& file, std::string_view bytes);

// A file written as the run goes (statistics lines, a recording, a WAV stream): truncated at
// open; everything written stays even if the process dies. After the first failure every
// call does nothing and problem() says why.
class FileWriter {
public:
    FileWriter() = default;
    explicit FileWriter(const std::filesystem::path& file) { Open(file); }
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    bool Open(const std::filesystem::path& file);
    bool Write(std::string_view bytes);
    // Over bytes already written (a header whose sizes are known at the end); tried even
    // after a failed Write.
    bool WriteAt(std::uint64_t offset, std::string_view bytes);
    // Closes the file; false when it or any earlier call failed.
    bool Close();

    bool ok() const { return problem_.empty(); }
    bool isOpen() const { return fd_ >= 0; }
    // Bytes in the file, a failed write's first part included.
    std::uint64_t bytesWritten() const { return written_; }
    // "cannot write: No space left on device"; empty while all is well.
    const std::string& problem() const { return problem_; }

private:
    bool Fail(std::string problem);

    int fd_ = -1;
    std::uint64_t written_ = 0;
    std::string problem_;
};

}  // namespace engine
