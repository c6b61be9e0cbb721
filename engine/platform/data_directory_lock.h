#pragma once
// One game process at a time writes a data directory: the first takes an advisory lock on
// "orbdance.lock" there, and a second one finds it held. The lock ends with its process, so
// a killed game never leaves a directory locked. In the browser the lock is the page's
// (data_directory_lock_browser.cpp): a second tab of the page finds it held.
#include <filesystem>
#include <string>

namespace engine {

class DataDirectoryLock {
public:
    // Tries once, without waiting. held() says whether this process now holds the lock.
    explicit DataDirectoryLock(const std::filesystem::path& dir);
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Why not, when not held ("held by another process", or the error).
    const std::string& problem() const { return problem_; }

private:
    int fd_ = -1;
    std::string problem_;
};

}  // namespace engine
