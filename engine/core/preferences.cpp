#include "engine/core/preferences.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/core/compat.h"
#include "engine/core/file_read.h"
#include "engine/core/message_text.h"
#include "engine/core/utf8.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kFormatVersion = 1;

std::string ErrnoText(int err) {
    return std::generic_category().message(err);
}

// Closes on scope exit so every early return in the write path releases the descriptor.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Returns close()'s errno (0 on success): on some filesystems a failed write only shows up here.
    int Close() {
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

std::optional<float> DecodeFloat(const Json& v) {
    if (v.is_number()) {
        const double d = v.get<double>();
        // Out of float range would silently become infinity; the file was not written by us.
        if (std::fabs(d) > static_cast<double>(FLT_MAX)) return std::nullopt;
        return static_cast<float>(d);
    }
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "nan") return std::nanf("");
        if (s == "inf") return HUGE_VALF;
        if (s == "-inf") return -HUGE_VALF;
    }
    return std::nullopt;
}

std::optional<int> DecodeInt(const Json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX)) return std::nullopt;
        return static_cast<int>(u);
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX) return std::nullopt;
        return static_cast<int>(i);
    }
    return std::nullopt;
}

// Fills out from the file's text, or returns what is wrong with it.
template <typename Map>
std::optional<std::string> Decode(const std::string& bytes, Map& out) {
    Json doc;
    try {
        doc = Json::parse(bytes);
    } catch (const Json::exception& e) {
        return std::string("not valid JSON: ") + e.what();
    }
    if (!doc.is_object()) return "top level is not a JSON object";
    const auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() ||
        version->get<std::int64_t>() != kFormatVersion) {
        return "missing or unsupported \"version\" (expected " + std::to_string(kFormatVersion) + ")";
    }
    const auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) return "missing \"values\" object";
    if (doc.size() != 2) return "unexpected members besides \"version\" and \"values\"";

    for (const auto& [key, entry] : values->items()) {
        const std::string where = "value \"" + ShortForMessage(key) + "\": ";
        if (!entry.is_object() || entry.size() != 1) {
            return where + "expected an object with one of \"int\", \"float\", \"string\"";
        }
        const std::string& tag = entry.begin().key();
        const Json& v = entry.begin().value();
        if (tag == "int") {
            const auto i = DecodeInt(v);
            if (!i) return where + "\"int\" is not an integer in int range";
            out.emplace(key, *i);
        } else if (tag == "float") {
            const auto f = DecodeFloat(v);
            if (!f) return where + "\"float\" is not a number in float range";
            out.emplace(key, *f);
        } else if (tag == "string") {
            if (!v.is_string()) return where + "\"string\" is not a string";
            out.emplace(key, v.get<std::string>());
        } else {
            return where + "unknown type \"" + tag + "\"";
        }
    }
    return std::nullopt;
}

// The double to write for a float: the one nearest its shortest decimal form, so the file says 0.1 rather
// than 0.10000000149011612 and stays pleasant to edit by hand, while reading it back still gives f exactly.
double FileDouble(float f) {
    char text[64];
    const auto printed = compat::ToChars(text, text + sizeof text, f);
    double d = 0;
    if (printed.ec == std::errc() && compat::FromChars(text, printed.ptr, d).ec == std::errc() &&
        static_cast<float>(d) == f && std::fabs(d) <= static_cast<double>(FLT_MAX)) {  // the reader's range
        return d;
    }
    return static_cast<double>(f);  // exact, just longer
}

std::string LocalTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return std::string(text, n);
}

// Temporaries of saves that never finished: "<name>.tmp" of older builds, and
// "<name>.tmp-<pid>-<n>" of processes that are gone (a live one may be mid-save).
// Through the C directory calls on names in place: a save in play must not allocate, and a
// directory_iterator makes a path per entry.
void RemoveStaleTemporaries(const fs::path& dir, std::string_view fileName) {
    DIR* listing = ::opendir(dir.c_str());
    if (!listing) return;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name.size() < fileName.size() + 4 || name.substr(0, fileName.size()) != fileName ||
            name.substr(fileName.size(), 4) != ".tmp")
            continue;
        const std::string_view rest = name.substr(fileName.size() + 4);
        if (!rest.empty()) {
            long pid = 0;
            const auto [ptr, err] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), pid);
            if (rest[0] != '-' || err != std::errc() || ptr == rest.data() + rest.size() || *ptr != '-')
                continue;
            if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        }
        ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
    ::closedir(listing);
}

// A JSON string as the JSON library writes it (UTF-8 kept, the controls escaped), appended to
// `out` without building one; a string that is not valid UTF-8 goes through the library for its
// replacement characters.
void AppendQuoted(std::string& out, const std::string& s) {
    if (!IsValidUtf8(s)) {
        out += Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    out += '"';
    for (const char ch : s) {
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(ch) < 0x20) {
                    static constexpr char kHex[] = "0123456789abcdef";
                    const auto c = static_cast<unsigned char>(ch);
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

void AppendInt(std::string& out, long long value) {
    char digits[24];
    const auto printed = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, printed.ptr);
}

bool PathExists(const fs::path& path) {
    std::error_code ec;
    // symlink_status so a dangling link still counts as taken.
    return fs::exists(fs::symlink_status(path, ec));
}

}  // namespace

Preferences::Preferences(std::filesystem::path file)
    : file_(std::move(file)), dir_(file_.parent_path().empty() ? fs::path(".") : file_.parent_path()) {
    // Room for a store of a few dozen settings and the temporary's name.
    text_.reserve(4096);
    temp_.reserve(file_.native().size() + 48);
}

Preferences::LoadResult Preferences::Load() {
    values_.clear();
    dirty_ = false;

    LoadResult result;
    FileReadResult read = ReadRegularFile(file_, kMaximumFileBytes);
    std::string problem = std::move(read.problem);
    switch (read.status) {
        case FileReadStatus::Missing:
            return result;
        case FileReadStatus::Ok:
            if (auto bad = Decode(read.bytes, values_)) {
                problem = std::move(*bad);
                values_.clear();  // a half-decoded store would mix damaged data with defaults
            } else {
                return result;
            }
            break;
        case FileReadStatus::Failed:
            break;
    }

    result.ok = false;
    result.problem = file_.string() + ": " + problem;

    // A read-only store leaves the file alone: another process may own it.
    if (readOnly_) return result;
    const std::string base = file_.filename().string() + ".damaged-" + LocalTimestamp();
    fs::path target = file_.parent_path() / base;
    for (int n = 2; PathExists(target); ++n) target = file_.parent_path() / (base + "-" + std::to_string(n));
    if (::rename(file_.c_str(), target.c_str()) == 0) {
        result.movedAside = true;
        result.movedTo = target;
    } else {
        result.problem += "; could not move it aside to " + target.string() + ": " + ErrnoText(errno);
    }
    return result;
}

bool Preferences::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

int Preferences::GetInt(const std::string& key, int def) const {
    return FindInt(key).value_or(def);
}

std::optional<int> Preferences::FindInt(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    return std::nullopt;
}

float Preferences::GetFloat(const std::string& key, float def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const float* f = std::get_if<float>(&it->second)) return *f;
    if (const int* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
    return def;
}

std::string Preferences::GetString(const std::string& key, const std::string& def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
    return def;
}

void Preferences::SetInt(const std::string& key, int value) {
    Set(key, value);
}
void Preferences::SetFloat(const std::string& key, float value) {
    Set(key, value);
}
void Preferences::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

void Preferences::Set(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
    dirty_ = true;
}

void Preferences::DeleteKey(const std::string& key) {
    if (values_.erase(key) != 0) dirty_ = true;
}

void Preferences::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

void Preferences::Flush() {
    if (!dirty_ || readOnly_) return;

    const auto fail = [this](const std::string& step, const std::string& why) {
        throw std::runtime_error("cannot save preferences to " + file_.string() + ": " + step + ": " + why);
    };

    // Written by hand rather than through a JSON object: inserting into an ordered JSON object
    // searches it, so building one costs the square of the key count.
    std::string& text = text_;
    text.clear();
    text += "{\n  \"version\": ";
    AppendInt(text, kFormatVersion);
    text += ",\n  \"values\": {";
    bool first = true;
    for (const auto& [key, value] : values_) {
        text += first ? "\n    " : ",\n    ";
        first = false;
        AppendQuoted(text, key);
        if (const int* i = std::get_if<int>(&value)) {
            text += ": {\n      \"int\": ";
            AppendInt(text, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            text += ": {\n      \"float\": ";
            if (std::isnan(*f)) {
                text += "\"nan\"";
            } else if (std::isinf(*f)) {
                text += *f > 0 ? "\"inf\"" : "\"-inf\"";
            } else {
                // The library's own shortest form, as its dump writes it.
                char number[64];
                text.append(number,
                            nlohmann::detail::to_chars(number, number + sizeof number, FileDouble(*f)));
            }
        } else {
            text += ": {\n      \"string\": ";
            AppendQuoted(text, std::get<std::string>(value));
        }
        text += "\n    }";
    }
    text += first ? "}\n}\n" : "\n  }\n}\n";
    // Never write a file that the next start would refuse to read.
    if (text.size() > kMaximumFileBytes)
        fail("too large",
             ByteSizeText(text.size()) + " of values, the limit is " + ByteSizeText(kMaximumFileBytes));

    const fs::path& dir = dir_;
    struct stat dirStat {};
    if (::stat(dir.c_str(), &dirStat) != 0 || !S_ISDIR(dirStat.st_mode)) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec) fail("cannot create directory " + dir.string(), ec.message());
    }

    // Unique per process and save: two processes on one directory must not share (and
    // rename away) each other's half-written file.
    static std::atomic<unsigned> saveCounter{0};
    std::string& temp = temp_;
    temp.assign(file_.native());
    temp += ".tmp-";
    AppendInt(temp, ::getpid());
    temp += '-';
    AppendInt(temp, ++saveCounter);
    {
        Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        // Named without the temporary's own name, so a failure repeating at every save reads the same.
        if (fd.get() < 0)
            fail("cannot create a temporary file in " + (dir.empty() ? "." : dir.string()), ErrnoText(errno));

        const auto abandon = [&](const std::string& step, int err) {
            fd.Close();
            ::unlink(temp.c_str());
            fail(step, ErrnoText(err));
        };
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = ::write(fd.get(), text.data() + written, text.size() - written);
            if (n < 0) {
                if (errno == EINTR) continue;
                abandon("write", errno);
            }
            written += static_cast<std::size_t>(n);
        }
        if (::fsync(fd.get()) != 0) abandon("fsync", errno);
        if (const int err = fd.Close(); err != 0) {
            ::unlink(temp.c_str());
            fail("close", ErrnoText(err));
        }
    }

    if (::rename(temp.c_str(), file_.c_str()) != 0) {
        const int err = errno;
        ::unlink(temp.c_str());
        fail("rename", ErrnoText(err));
    }

    const std::string_view path = file_.native();
    RemoveStaleTemporaries(dir, path.substr(path.find_last_of('/') + 1));

    // Without this the rename itself may not survive a power cut.
    const fs::path& syncDir = dir;
    Fd dirFd(::open(syncDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dirFd.get() < 0) fail("open directory " + syncDir.string(), ErrnoText(errno));
    // EINVAL: the filesystem cannot sync directories at all; the rename is as durable as it gets there.
    if (::fsync(dirFd.get()) != 0 && errno != EINVAL)
        fail("fsync directory " + syncDir.string(), ErrnoText(errno));

    dirty_ = false;
    if (onWritten_) onWritten_();
}

}  // namespace engine
