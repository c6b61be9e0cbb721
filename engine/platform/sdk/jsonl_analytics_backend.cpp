/*
 * Turns each analytics call into one line of JSON and adds it to a file. The public calls only
 * choose names and arguments; they all go through Append, which stamps the times and makes the
 * text, and then Write, which rotates the file if needed and appends to it. The file is opened and
 * closed for each line, so between calls only the running size and the failure flag carry over.
 * The first failed write sets that flag, and from then on Append returns at once.
 */
#include "engine/platform/sdk/jsonl_analytics_backend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine::sdk {

namespace {

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

}  // namespace

void JsonlAnalyticsBackend::Append(const char* sdk, const char* call, nlohmann::ordered_json args) {
    if (failed_) return;
    nlohmann::ordered_json line;
    line["time"] = UtcNow();
    // Without a current engine there is no game clock to ask, so the line carries 0.
    line["gameTime"] = Engine::HasCurrent() ? Time::timeAsDouble() : 0.0;
    line["sdk"] = sdk;
    line["call"] = call;
    line["args"] = std::move(args);
    // Indent -1 keeps the object on one line. Invalid UTF-8 in a name or parameter is replaced,
    // where the default handler would throw into the game.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    if (auto problem = Write(text)) {
        failed_ = true;
        Log::Warning("analytics lines cannot be written to {} ({}); analytics are off for this run",
                     file_.string(), *problem);
    }
}

std::optional<std::string> JsonlAnalyticsBackend::Write(const std::string& text) {
    const auto errnoText = [] { return std::generic_category().message(errno); };
    // The size is looked up once, so a file left by an earlier run counts towards the limit; a
    // missing file counts as 0.
    if (size_ < 0) {
        struct stat info {};
        size_ = ::stat(file_.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : 0;
    }
    // An empty file is never rotated, so a line longer than the limit is still written. With a
    // limit of 100 and 90 bytes in the file, a 10-byte line fits exactly and an 11-byte line
    // rotates first.
    if (size_ > 0 &&
        size_ + static_cast<long long>(text.size()) > static_cast<long long>(maximumFileBytes_)) {
        // One previous file is kept, so a game left running for a month cannot fill the disk.
        const auto previous = PreviousFile(file_);
        if (::rename(file_.c_str(), previous.c_str()) != 0)
            return "cannot rotate to " + previous.string() + ": " + errnoText();
        size_ = 0;
    }
    // O_NONBLOCK keeps the open from hanging the game on a FIFO that has no reader. What did open
    // is then checked through the descriptor, so the check covers the very file that gets written.
    const int fd =
        ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    if (fd < 0) return "cannot open: " + errnoText();
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return std::string("not a regular file");
    }
    std::size_t written = 0;
    std::optional<std::string> problem;
    // A write may take only part of the text, so the loop goes on from what was accepted; an
    // interrupting signal just repeats the attempt.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            problem = "cannot write: " + (n < 0 ? errnoText() : std::string("nothing written"));
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // A close error is reported only if writing went well, so the first cause is the one logged.
    if (::close(fd) != 0 && !problem) problem = "cannot close: " + errnoText();
    size_ += static_cast<long long>(written);
    return problem;
}

// Only the last extension is split off: "logs/a.b.jsonl" gives "logs/a.b.1.jsonl", in the same
// directory, which lets a plain rename do the move.
std::filesystem::path JsonlAnalyticsBackend::PreviousFile(const std::filesystem::path& file) {
    return file.parent_path() / (file.stem().string() + ".1" + file.extension().string());
}

void JsonlAnalyticsBackend::Initialize() {
    Append("gameAnalytics", "initialize", nlohmann::ordered_json::object());
}

void JsonlAnalyticsBackend::AddProgressionEvent(ProgressionStatus status, const std::string& progression) {
    Append("gameAnalytics", "progression",
           {{"status", ProgressionStatusName(status)}, {"progression", progression}});
}

void JsonlAnalyticsBackend::Start() {
    Append("attribution", "start", nlohmann::ordered_json::object());
}

void JsonlAnalyticsBackend::TrackInAppEvent(const std::string& eventName,
                                            const std::map<std::string, std::string>& parameters) {
    Append("attribution", "inAppEvent", {{"event", eventName}, {"parameters", parameters}});
}

void JsonlAnalyticsBackend::Init(std::function<void()> onInitComplete) {
    Append("social", "init", nlohmann::ordered_json::object());
    // Set before the callback, which runs inside this call and may already ask IsInitialized. It
    // does not depend on the line having been written.
    socialInitialized_ = true;
    if (onInitComplete) onInitComplete();
}

void JsonlAnalyticsBackend::ActivateApp() {
    Append("social", "activateApp", nlohmann::ordered_json::object());
}

void JsonlAnalyticsBackend::InstallInto(AnalyticsSdks& sdks, const std::filesystem::path& file) {
    // One object behind all three interfaces means one size count and one failure flag for the
    // file.
    auto backend = std::make_shared<JsonlAnalyticsBackend>(file);
    sdks.Install(backend, backend, backend);
}

}  // namespace engine::sdk
