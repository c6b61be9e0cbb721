#pragma once
// The game binary running beside a test: its output (stdout and stderr together) read line by
// line as it comes, so the test can act while the game runs, and a signal to end it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>

#include "support/test_paths.h"

namespace testing_support {

class BackgroundOrbdance {
public:
    explicit BackgroundOrbdance(const std::string& args) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            close(fds[0]);
            close(fds[1]);
            const std::string command = "exec " + std::string(OrbdanceBinary()) + " " + args;
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        fd_ = fds[0];
    }
    ~BackgroundOrbdance() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }
    BackgroundOrbdance(const BackgroundOrbdance&) = delete;
    BackgroundOrbdance& operator=(const BackgroundOrbdance&) = delete;

    bool started() const { return pid_ > 0 && fd_ >= 0; }

    // Reads on until a line holding `fragment` has come (returned whole), or `timeout` has
    // passed or the output ended (nullopt). Lines read are kept in output().
    std::optional<std::string> WaitForLine(const std::string& fragment, std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            while (scanned_ < output_.size()) {
                const auto end = output_.find('\n', scanned_);
                if (end == std::string::npos) break;
                std::string line = output_.substr(scanned_, end - scanned_);
                scanned_ = end + 1;
                if (line.find(fragment) != std::string::npos) return line;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return std::nullopt;
        }
    }

    // SIGTERM, then the rest of the output; the exit code (-1 if it did not exit normally).
    int Stop() {
        if (pid_ <= 0 || exited_) return -1;
        kill(pid_, SIGTERM);
        while (ReadSome(10000)) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const std::string& output() const { return output_; }

private:
    // False at the end of the output or when nothing came within the time.
    bool ReadSome(int timeoutMs) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        char buf[4096];
        const ssize_t n = read(fd_, buf, sizeof buf);
        if (n <= 0) return false;
        output_.append(buf, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    bool exited_ = false;
    std::string output_;
    std::size_t scanned_ = 0;
};

}  // namespace testing_support
