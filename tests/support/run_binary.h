#pragma once
// Runs the built game binary and collects its exit code and output, for command-line tests.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/test_paths.h"

namespace testing_support {

struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

inline RunResult RunCommand(const std::string& command) {
    RunResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), pipe)) r.output += buf.data();
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The sanitizer build's leak checker itself now and then faults at exit while Mesa's
// threads wind down (its tracer thread takes a SIGSEGV, about once in a thousand GL runs
// under a loaded ctest). That says nothing about the game, which had already stopped in
// order, so such a run is made again; a real leak report reads differently and is kept.
inline bool LeakCheckerFaultedAfterAnOrderlyStop(const RunResult& r) {
    return r.exitCode != 0 &&
           r.output.find("LeakSanitizer has encountered a fatal error") != std::string::npos &&
           r.output.find("orbdance stopped after") != std::string::npos;
}

// `prefix` goes before the binary: an environment change (`env -u DISPLAY`) or a wrapper
// (`xvfb-run -a`).
inline RunResult RunOrbdanceWith(const std::string& prefix, const std::string& args) {
    const std::string command = prefix + " " + std::string(OrbdanceBinary()) + " " + args + " 2>&1";
    RunResult r = RunCommand(command);
    for (int retry = 0; retry < 2 && LeakCheckerFaultedAfterAnOrderlyStop(r); ++retry)
        r = RunCommand(command);
    return r;
}

inline RunResult RunOrbdance(const std::string& args) {
    return RunOrbdanceWith("", args);
}

// A fresh directory under the system temp dir, removed with the object.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orbdance-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline nlohmann::json ReadJson(const std::string& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

inline void WriteText(const std::string& file, const std::string& text) {
    std::ofstream out(file);
    out << text;
}

}  // namespace testing_support
