#pragma once
// The engine's log: information, warning and error lines to stderr and, once a data
// directory is known, to a log file. Counts warnings and errors for the run report.
#include <spdlog/fmt/fmt.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Write(LogLevel level, std::string_view text);

    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    // A warning or error identical to one already written is not written again (captures
    // still see it, and it still counts); FlushRepeats() writes "<n> more times: <line>"
    // for each one that came again, and forgets them. CloseFile() calls it.
    static void FlushRepeats();

    // The log file stops at this size and starts again, the old one kept as "<stem>.1<ext>".
    static constexpr std::size_t kMaximumFileBytes = std::size_t{4} << 20;
    // Also writes to this file (appending). Throws std::runtime_error if it cannot be opened.
    static void OpenFile(const std::filesystem::path& file);
    static void CloseFile();
    static void SetStderrEnabled(bool enabled);
    static void SetStderrMinimumLevel(LogLevel level);

    static int warningCount();
    static int errorCount();
    // Forgets counts and captured lines (a fresh engine context starts from zero).
    static void ResetCounts();

    // Captured lines go to every active capture, in order; used by tests.
    using Sink = std::function<void(const LogLine&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every line written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    std::vector<std::string> Texts(LogLevel level) const;
    int Count(LogLevel level) const;
    // Number of lines of the level that contain the fragment.
    int Count(LogLevel level, std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    int id_;
    std::vector<LogLine> lines_;
};

}  // namespace engine
