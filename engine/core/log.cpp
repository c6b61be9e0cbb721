/*
 * Sends each line from Write to stderr, to an optional spdlog file and to the registered sinks,
 * with settings, counts and sinks held in one static LogState. Warnings and errors first pass a
 * table of lines already seen; a repeat is only tallied there until FlushRepeats writes the
 * totals. CloseFile flushes that table while the file is still attached, and OpenFile begins by
 * closing the previous file. LogCapture is a sink bound to an object's lifetime.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>

#include "engine/core/file_write.h"

namespace engine {
namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> file;
    bool stderrEnabled = true;
    LogLevel stderrMinimum = LogLevel::Info;
    int warnings = 0;
    int errors = 0;
    int nextSinkId = 1;
    std::map<int, Log::Sink> sinks;
    // Warnings and errors already written, with how often each came again since. A failure
    // that repeats every frame is one line and a count, not a line a frame.
    // Keyed by the level's digit and the text.
    std::map<std::string, long long> repeats;
};

// Distinct lines remembered for repeats; past this, new lines are simply written.
constexpr std::size_t kLogRepeatMemory = 1024;

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

spdlog::level::level_enum SpdLevel(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

// The stderr switch and minimum level don't affect the file. The text is passed as an argument,
// not as the format, so braces or percent signs in it are harmless, and the explicit length is
// needed because a string_view may lack a terminator.
void Output(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.stderrEnabled && level >= s.stderrMinimum)
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
    if (s.file) s.file->log(SpdLevel(level), "{}", text);
}

}  // namespace

// An error "disk full" written four times is stored as key "2disk full" with count 3, and comes
// out as "3 more times: disk full" at Error level. The totals go straight to Output, so they
// neither raise the counts nor reach the sinks.
void Log::FlushRepeats() {
    LogState& s = State();
    auto repeats = std::move(s.repeats);
    s.repeats.clear();
    for (const auto& [key, count] : repeats)
        if (count > 0)
            Output(static_cast<LogLevel>(key[0] - '0'),
                   fmt::format("{} more times: {}", count, key.substr(1)));
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (level == LogLevel::Warning) ++s.warnings;
    if (level == LogLevel::Error) ++s.errors;
    bool repeated = false;
    if (level != LogLevel::Info) {
        // The level digit keeps the same text apart as a warning and as an error.
        std::string key = std::to_string(static_cast<int>(level)) + std::string(text);
        auto it = s.repeats.find(key);
        if (it != s.repeats.end()) {
            repeated = true;
            ++it->second;
        } else if (s.repeats.size() < kLogRepeatMemory) {
            // Starts at 0 because the first occurrence is written in full below; only later ones
            // are tallied.
            s.repeats.emplace(std::move(key), 0);
        }
    }
    if (!repeated) Output(level, text);
    if (!s.sinks.empty()) {
        const LogLine line{level, std::string(text)};
        // A sink may remove itself while we deliver; iterate over a snapshot of ids.
        std::vector<int> ids;
        ids.reserve(s.sinks.size());
        for (auto& [id, sink] : s.sinks) ids.push_back(id);
        for (int id : ids) {
            // Looked up again because an earlier sink may have removed this one. A sink added
            // during delivery is not in the snapshot and first sees the next line.
            auto it = s.sinks.find(id);
            if (it != s.sinks.end()) it->second(line);
        }
    }
}

void Log::OpenFile(const std::filesystem::path& file) {
    CloseFile();
    // The sink opens with a plain fopen, which would wait for ever on a FIFO.
    if (auto problem = OutputFileProblem(file))
        throw std::runtime_error("cannot open log file " + file.string() + ": " + *problem);
    try {
        // Bounded: past the limit the file becomes "<stem>.1<ext>" (one previous file kept).
        auto sink =
            std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), kMaximumFileBytes, 1);
        // Constructed directly, not through spdlog's registry, so reopening under the same name
        // does not clash.
        auto logger = std::make_shared<spdlog::logger>("orbdance-file", sink);
        logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        // Info is the lowest level used here, so each line reaches the file at once.
        logger->flush_on(spdlog::level::info);
        State().file = logger;
    } catch (const spdlog::spdlog_ex& e) {
        throw std::runtime_error("cannot open log file " + file.string() + ": " + e.what());
    }
}

void Log::CloseFile() {
    // Must precede the reset, or the totals would miss the file. It also empties the table, so a
    // known warning is written in full again afterwards.
    FlushRepeats();
    if (State().file) State().file->flush();
    State().file.reset();
}

void Log::SetStderrEnabled(bool enabled) {
    State().stderrEnabled = enabled;
}
void Log::SetStderrMinimumLevel(LogLevel level) {
    State().stderrMinimum = level;
}
int Log::warningCount() {
    return State().warnings;
}
int Log::errorCount() {
    return State().errors;
}

void Log::ResetCounts() {
    State().warnings = 0;
    State().errors = 0;
}

int Log::AddSink(Sink sink) {
    // Ids only grow and are not reused, so removing a stale id cannot drop a newer sink.
    const int id = State().nextSinkId++;
    State().sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    State().sinks.erase(id);
}

// The sink holds this object's address, so the destructor has to remove it before lines_ is
// destroyed.
LogCapture::LogCapture() : id_(Log::AddSink([this](const LogLine& l) { lines_.push_back(l); })) {}
LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& l : lines_) n += l.level == level;
    return n;
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    int n = 0;
    // The whole condition is added as 0 or 1; an empty fragment matches each line of the level.
    for (auto& l : lines_) n += l.level == level && l.text.find(fragment) != std::string::npos;
    return n;
}

}  // namespace engine
