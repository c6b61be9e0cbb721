/*
 * Reads a whole file into memory through one POSIX descriptor, which is checked for type and size
 * before a loop reads to end of file. The result starts as Failed, so the early exits only add a
 * problem text, except that an absent path becomes Missing. Ok is set only after read reports the
 * end.
 */
#include "engine/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace engine {

namespace {

std::string FileReadErrnoText(int err) {
    return std::generic_category().message(err);
}

struct FileReadDescriptor {
    int fd;
    ~FileReadDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::string ByteSizeText(std::size_t bytes) {
    // Only exact multiples are shortened: 3145728 gives "3 MiB", while 1536 stays "1536 bytes".
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

FileReadResult ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
    FileReadResult result;
    FileReadDescriptor fd{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (fd.fd < 0) {
        const int err = errno;
        // ENOTDIR: a parent is not a directory, so there is no such file either.
        if (err == ENOENT || err == ENOTDIR) {
            result.status = FileReadStatus::Missing;
        } else {
            result.problem = "cannot open: " + FileReadErrnoText(err);
        }
        return result;
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so the checks hold for the file being read even if
    // the path is replaced meanwhile.
    if (::fstat(fd.fd, &info) != 0) {
        result.problem = "cannot stat: " + FileReadErrnoText(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.problem = "not a regular file";
        return result;
    }
    const auto tooLarge = [&] {
        result.bytes.clear();
        result.problem = "larger than " + ByteSizeText(maxBytes);
        return result;
    };
    // Comes before the reserve, so an oversized file allocates nothing; a size equal to maxBytes
    // passes.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();
    result.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A signal came before any data was read, so retrying loses nothing.
            if (errno == EINTR) continue;
            result.bytes.clear();
            result.problem = "cannot read: " + FileReadErrnoText(errno);
            return result;
        }
        // The file may grow while it is read.
        if (result.bytes.size() + static_cast<std::size_t>(n) > maxBytes) return tooLarge();
        result.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    result.status = FileReadStatus::Ok;
    return result;
}

}  // namespace engine
