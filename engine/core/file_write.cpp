/*
 * Wraps the POSIX file calls in two ways of producing a file: a whole document that is built
 * beside its target and renamed over it, and a writer that keeps a descriptor open between calls.
 * Both open through the same path check and descriptor check, and both send bytes through one
 * loop. Inside, an empty problem string means success; WriteWholeFile turns that into nullopt,
 * while FileWriter stores the first problem until the next Open clears it.
 */
#include "engine/core/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace engine {

namespace {

std::string FileWriteErrnoText(int err) {
    return std::generic_category().message(err);
}

// O_NONBLOCK: a FIFO that appeared after the check must not hold the open either.
constexpr int kFileWriteFlags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// Opens for writing and makes sure what was opened is a regular file; -1 and `problem` else.
int OpenRegularForWriting(const std::filesystem::path& file, int extraFlags, std::string& problem) {
    if (auto why = OutputFileProblem(file)) {
        problem = *why;
        return -1;
    }
    const int fd = ::open(file.c_str(), kFileWriteFlags | extraFlags, 0644);
    if (fd < 0) {
        problem = "cannot open: " + FileWriteErrnoText(errno);
        return -1;
    }
    struct stat info {};
    // Asks about the descriptor, not the path, so the answer holds even if the path was replaced
    // after the check above.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        problem = "not a regular file";
        return -1;
    }
    return fd;
}

// Loops over short writes; the problem, or "" when every byte went out.
std::string FileWriteAll(int fd, std::string_view bytes, std::optional<std::uint64_t> offset,
                         std::size_t* written = nullptr) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // With 10 bytes for offset 100 and a first call that takes 4, the next asks for 6 bytes at
        // offset 104. pwrite leaves the descriptor's position alone, so a later plain write
        // continues where the last one ended.
        const ssize_t n = offset ? ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                            static_cast<off_t>(*offset + done))
                                 : ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal came before any byte went out; done is unchanged, so the same range is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return "cannot write: " + FileWriteErrnoText(errno);
        if (n == 0) return "cannot write: nothing was written";
        done += static_cast<std::size_t>(n);
        if (written) *written = done;
    }
    return "";
}

}  // namespace

std::optional<std::string> OutputFileProblem(const std::filesystem::path& file) {
    if (file.empty()) return "no file name";
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return "a directory";
        if (!S_ISREG(info.st_mode)) return "not a regular file";
        if (::access(file.c_str(), W_OK) != 0) return "cannot open: " + FileWriteErrnoText(errno);
        return std::nullopt;
    }
    // Made by the write: its directory must take it.
    const std::filesystem::path dir =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (::stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return "no directory " + dir.string();
    if (::access(dir.c_str(), W_OK) != 0)
        return "cannot create in " + dir.string() + ": " + FileWriteErrnoText(errno);
    return std::nullopt;
}

std::optional<std::string> WriteWholeFile(const std::filesystem::path& file, std::string_view bytes) {
    // The target needs its own check: rename asks only for rights on the directory and would
    // replace a FIFO or a read-only file.
    if (auto why = OutputFileProblem(file)) return why;
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path temporary =
        file.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    std::string problem;
    // O_EXCL refuses a name already in use, and the return below comes before the unlink, so a
    // file this call did not create is neither overwritten nor removed.
    const int fd = OpenRegularForWriting(temporary, O_TRUNC | O_EXCL, problem);
    if (fd < 0) return problem;
    problem = FileWriteAll(fd, bytes, std::nullopt);
    if (::close(fd) != 0 && problem.empty()) problem = "cannot close: " + FileWriteErrnoText(errno);
    // Renames only after a clean write and close; otherwise the temporary file is removed.
    if (problem.empty() && ::rename(temporary.c_str(), file.c_str()) != 0)
        problem = "cannot rename into place: " + FileWriteErrnoText(errno);
    if (problem.empty()) return std::nullopt;
    ::unlink(temporary.c_str());
    return problem;
}

FileWriter::~FileWriter() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileWriter::Fail(std::string problem) {
    // Later failures are often consequences of the first, so the first stays.
    if (problem_.empty()) problem_ = std::move(problem);
    return false;
}

bool FileWriter::Open(const std::filesystem::path& file) {
    if (fd_ >= 0) ::close(fd_);
    written_ = 0;
    problem_.clear();
    std::string problem;
    fd_ = OpenRegularForWriting(file, O_TRUNC, problem);
    return fd_ >= 0 || Fail(problem);
}

bool FileWriter::Write(std::string_view bytes) {
    if (fd_ < 0 || !ok()) return Fail("not open");
    std::size_t done = 0;
    std::string problem = FileWriteAll(fd_, bytes, std::nullopt, &done);
    written_ += done;  // a short write's bytes are in the file too
    return problem.empty() || Fail(std::move(problem));
}

bool FileWriter::WriteAt(std::uint64_t offset, std::string_view bytes) {
    // Also after a failed write: a header over bytes already there needs no new room.
    if (fd_ < 0) return Fail("not open");
    std::string problem = FileWriteAll(fd_, bytes, offset);
    return problem.empty() || Fail(std::move(problem));
}

bool FileWriter::Close() {
    if (fd_ < 0) return ok();
    if (::close(fd_) != 0) Fail("cannot close: " + FileWriteErrnoText(errno));
    // Reset even when close failed: the number may soon belong to another file, which the
    // destructor would then close.
    fd_ = -1;
    return ok();
}

}  // namespace engine
