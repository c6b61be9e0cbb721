/*
 * Takes a non-blocking flock on a file in the data directory and holds it through the open
 * descriptor, or keeps the reason for failing.
 */
#include "engine/platform/data_directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

DataDirectoryLock::DataDirectoryLock(const std::filesystem::path& dir) {
    const auto file = dir / "orbdance.lock";
    // O_CLOEXEC keeps an exec'd child from inheriting the descriptor, which would hold the lock
    // after this process has closed it.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) {
        problem_ = "cannot open " + file.string() + ": " + std::generic_category().message(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since building the message and close() may change errno.
        const int err = errno;
        problem_ = err == EWOULDBLOCK
                       ? "held by another process"
                       : "cannot lock " + file.string() + ": " + std::generic_category().message(err);
        ::close(fd);
        return;
    }
    fd_ = fd;
}

DataDirectoryLock::~DataDirectoryLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace engine
