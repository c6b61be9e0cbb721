#pragma once

// Player preferences kept in one JSON file. The file format is read by tools and tests, so treat it as an
// interface:
//
//   {
//     "version": 1,
//     "values": {
//       "level": {"int": 3},
//       "name": {"string": "x"},
//       "vol": {"float": 0.5}
//     }
//   }
//
// Each value is an object with exactly one member naming its type, so an int stays an int across a save
// (a bare 3 versus 3.0 would not survive every JSON writer). "int" holds a JSON integer in the range of a
// 32-bit int. "float" holds a JSON number, or one of the strings "nan", "inf", "-inf", since JSON itself
// has no way to write those. "string" holds a UTF-8 string; bytes that are not valid UTF-8 are written as
// U+FFFD rather than failing the save. Keys are any strings and are written sorted, so files diff well.
//
// Anything else — not JSON, a top level that is not an object, a missing or unknown version, extra
// top-level members, a value with an unknown or missing type tag, a number of the wrong kind or out of
// range — makes the file damaged. A damaged or unreadable file is moved aside, never overwritten, so a
// player's settings can still be recovered by hand.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

class Preferences {
public:
    struct LoadResult {
        bool ok = true;                 // false when the file existed but could not be used
        bool movedAside = false;        // the damaged file was renamed to movedTo
        std::filesystem::path movedTo;  // empty unless movedAside
        std::string problem;            // what was wrong, for the caller's log; empty when ok
    };

    // Remembers the path only; nothing touches the disk before Load() or Flush().
    explicit Preferences(std::filesystem::path file);

    // Replaces the in-memory values with the file's. A missing file is an empty store and ok. A damaged
    // or unreadable file is renamed to "<name>.damaged-<YYYYMMDD-HHMMSS>" (local time, with "-2", "-3"...
    // added if that name is taken) in the same directory and the store starts empty; if even the rename
    // fails, movedAside is false and the problem says why. Never throws for file problems. Clears dirty().
    LoadResult Load();

    bool HasKey(const std::string& key) const;

    // Getters return def when the key is missing or holds another type, like common engines' player
    // prefs. One exception: GetFloat on an int value returns it converted, so a float setting that was
    // once written as a whole number keeps working.
    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;
    // The int stored under key; empty when the key is missing or holds another type.
    std::optional<int> FindInt(const std::string& key) const;

    // Setters replace the value and its type. They only mark the store dirty when something changed.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the values if anything changed since the last Load() or successful Flush(). The write is
    // atomic: a temporary "<name>.tmp-<pid>-<n>" in the same directory is written and fsynced, renamed over
    // the file, and the directory is fsynced, so a crash leaves either the old file or the new one; the
    // temporaries of processes that died mid-save are removed after a save. Missing parent
    // directories are created. On failure throws std::runtime_error naming the file; the in-memory values
    // stay as they were and the store stays dirty, so a later Flush() can retry.
    void Flush();

    // Stored files larger than this are refused at Load() (and moved aside like damaged ones),
    // and Flush() refuses to write one, so a runaway store cannot stall the start of the game.
    static constexpr std::size_t kMaximumFileBytes = std::size_t{4} << 20;

    // A read-only store never writes: Flush() keeps the values in memory and the store dirty,
    // and Load() reports a damaged file without moving it aside.
    // For a second process on a data directory another one is writing.
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool readOnly() const { return readOnly_; }

    // Called after each write that reached the file: where files only last once the platform
    // copies them elsewhere (the browser's IndexedDB), that copy starts here.
    void SetOnWritten(std::function<void()> onWritten) { onWritten_ = std::move(onWritten); }

    bool dirty() const { return dirty_; }
    const std::filesystem::path& file() const { return file_; }

private:
    using Value = std::variant<int, float, std::string>;

    void Set(const std::string& key, Value value);

    std::filesystem::path file_;
    std::filesystem::path dir_;  // file_'s, "." when it has none
    std::map<std::string, Value> values_;
    // Kept between saves for their storage: a save in play allocates nothing once they have
    // held the largest store.
    std::string text_;
    std::string temp_;
    bool dirty_ = false;
    bool readOnly_ = false;
    std::function<void()> onWritten_;
};

}  // namespace engine
