/*
 * Exercises a typed key-value store that keeps its data in a JSON file, using real files in a
 * temporary directory made for each test. The usual path is to set values on one store, flush it,
 * and load a second store from the same path, so that a value kept only in memory cannot pass for
 * a saved one. Other tests plant damaged, oversized or leftover files, or block the location, and
 * then check what load and flush report, what stays in the directory and whether the store still
 * works. Parameterized suites run one body over many kinds of damage and of unwritable location.
 */
#include "engine/core/preferences.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// By memcpy: the browser build's standard library has no std::bit_cast.
float FloatOfBits(std::uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Comparing bit patterns is stricter than comparing floats: 0.0f == -0.0f is true, but their bits
// differ in the sign.
std::uint32_t BitsOf(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

namespace fs = std::filesystem;

// Because the directory belongs to one test alone, tests can compare its complete listing with an
// exact expected list.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp needs a name ending in six X characters and overwrites them in place, so the
        // string must be writable and holds the real directory name afterwards.
        std::string pattern = (fs::temp_directory_path() / "orbdance-prefs-XXXXXX").string();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with an
        // empty dir_.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        file_ = dir_ / "prefs.json";
    }
    void TearDown() override {
        // With an error code, a failed cleanup does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Binary mode keeps line ends and NUL bytes as given, which the damaged-file cases rely on.
    // The parent directory must already exist. A failed assertion here ends only this helper, not
    // the test that called it.
    static void Write(const fs::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        ASSERT_TRUE(out.good());
    }
    // A missing or unopenable file reads as an empty string, so comparing with expected non-empty
    // bytes also proves that the file is there.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Lists one level only. Directory iteration has no defined order, so the names are sorted to
    // make the result comparable with a fixed list.
    std::vector<std::string> DirEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
    fs::path file_;
};

TEST_F(PreferencesTest, AllTypesSurviveAFlushAndReload) {
    {
        // The inner scope destroys the writing store before the reading one is created, so the two
        // share nothing but the file.
        Preferences prefs(file_);
        ASSERT_TRUE(prefs.Load().ok);
        prefs.SetInt("level", 3);
        prefs.SetInt("min", INT_MIN);
        prefs.SetInt("max", INT_MAX);
        prefs.SetFloat("volume", 0.1f);
        prefs.SetFloat("whole", 2.0f);
        // 1e-38 lies below FLT_MIN (about 1.18e-38), so this is a denormal float.
        prefs.SetFloat("tiny", 1e-38f);
        // JSON numbers cannot express NaN or infinity, so these two values need another form in
        // the file and are easy to lose.
        prefs.SetFloat("nan", std::nanf(""));
        prefs.SetFloat("-inf", -HUGE_VALF);
        prefs.SetString("name", "Ünïcødé \"quoted\"\n\ttab");
        prefs.SetString("", "empty key");
        prefs.SetString("empty", "");
        prefs.Flush();
    }
    Preferences prefs(file_);
    const auto result = prefs.Load();
    ASSERT_TRUE(result.ok) << result.problem;
    EXPECT_FALSE(result.movedAside);
    EXPECT_EQ(prefs.GetInt("level"), 3);
    EXPECT_EQ(prefs.GetInt("min"), INT_MIN);
    EXPECT_EQ(prefs.GetInt("max"), INT_MAX);
    EXPECT_EQ(prefs.GetFloat("volume"), 0.1f);
    EXPECT_EQ(prefs.GetFloat("tiny"), 1e-38f);
    EXPECT_TRUE(std::isnan(prefs.GetFloat("nan")));
    EXPECT_EQ(prefs.GetFloat("-inf"), -HUGE_VALF);
    EXPECT_EQ(prefs.GetString("name"), "Ünïcødé \"quoted\"\n\ttab");
    EXPECT_EQ(prefs.GetString(""), "empty key");
    // HasKey and the "default" argument below tell a stored empty string from a missing key, which
    // would give "default".
    EXPECT_TRUE(prefs.HasKey("empty"));
    EXPECT_EQ(prefs.GetString("empty", "default"), "");
    // A float that happens to be whole must come back as a float, not turn into an int.
    EXPECT_EQ(prefs.GetFloat("whole"), 2.0f);
    // A float is not narrowed to an int, not even a whole one: asking for 2.0f as an int gives the
    // default.
    EXPECT_EQ(prefs.GetInt("whole", -1), -1);
    EXPECT_FALSE(prefs.dirty());
}

TEST_F(PreferencesTest, FloatsComeBackBitForBit) {
    // Hand-picked hard cases: FLT_MIN / 1024 is a denormal, -0.0f differs from zero only in its
    // sign bit, and 16777217 is 2^24 + 1, which a float cannot hold, so the literal rounds to
    // 16777216.
    std::vector<float> samples = {0.1f,           1.0f / 3, -0.0f,    FLT_MIN,
                                  FLT_MIN / 1024, FLT_MAX,  -FLT_MAX, 16777217.0f};
    // Finite floats spread over the whole bit range, both signs, denormals included.
    for (std::uint64_t bits = 1; bits < 0xFFFFFFFFu; bits += 2654435761u % 0x1000000u) {
        // The step works out at 2654435761 % 16777216 = 3635633, giving 1182 patterns. The counter
        // has 64 bits so that it can pass 0xFFFFFFFF and end the loop; a 32-bit one would wrap
        // round instead.
        const float f = FloatOfBits(static_cast<std::uint32_t>(bits));
        // Patterns with all exponent bits set are infinities and NaNs; they are left out here, and
        // the test above covers one of each.
        if (std::isfinite(f)) samples.push_back(f);
    }
    {
        Preferences prefs(file_);
        for (std::size_t i = 0; i < samples.size(); ++i) prefs.SetFloat(std::to_string(i), samples[i]);
        prefs.Flush();
    }
    Preferences prefs(file_);
    const auto result = prefs.Load();
    ASSERT_TRUE(result.ok) << result.problem;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The NaN default makes a lost key fail, since its bits match none of the finite samples.
        const float back = prefs.GetFloat(std::to_string(i), std::nanf(""));
        EXPECT_EQ(BitsOf(back), BitsOf(samples[i])) << "wrote " << samples[i] << " read " << back;
    }
}

TEST_F(PreferencesTest, InvalidUtf8InAStringDoesNotCostTheSave) {
    {
        Preferences prefs(file_);
        prefs.SetInt("level", 3);
        // 0xC3 announces a two-byte character, but "(" is no continuation byte. Only the lead byte
        // is replaced, and the "(" and "b" after it survive. Writing is lenient here, while
        // loading a file with the same bytes counts as damage.
        prefs.SetString("name", "a\xc3(b");  // a lone lead byte, e.g. from a truncated platform string
        prefs.Flush();
    }
    Preferences prefs(file_);
    const auto result = prefs.Load();
    ASSERT_TRUE(result.ok) << result.problem;
    EXPECT_EQ(prefs.GetInt("level"), 3);
    EXPECT_EQ(prefs.GetString("name"), "a\xEF\xBF\xBD(b");  // U+FFFD in its place
}

TEST_F(PreferencesTest, WritesTheDocumentedFormat) {
    Preferences prefs(file_);
    prefs.SetInt("level", 3);
    prefs.SetString("name", "x");
    prefs.SetFloat("vol", 0.5f);
    prefs.SetFloat("tenth", 0.1f);  // written as 0.1, not as the float's exact binary value
    prefs.Flush();
    const auto doc = nlohmann::json::parse(Read(file_));
    // Comparing parsed documents ignores key order and white space, so only names, nesting and
    // values are pinned. The tenth entry matches only if the text parses to the double 0.1; the
    // float widened to double would be about 0.10000000149.
    const auto expected = nlohmann::json::parse(
        R"({"version": 1, "values": {"level": {"int": 3}, "name": {"string": "x"}, "vol": {"float": 0.5},
            "tenth": {"float": 0.1}}})");
    EXPECT_EQ(doc, expected);
    // The JSON library treats 3 and 3.0 as equal across number types, so the comparison above
    // would accept a float here; this check does not.
    EXPECT_TRUE(doc["values"]["level"]["int"].is_number_integer());
}

TEST_F(PreferencesTest, ReadsAHandWrittenFile) {
    // Differs from what a flush writes in ways that must still load: the version comes last, and a
    // float is written as a bare 1. The tag decides the type, so that 1 becomes a float and the
    // word "inf" becomes infinity.
    Write(file_, R"({"values": {"level": {"int": 7}, "vol": {"float": 1}, "big": {"float": "inf"},
                    "name": {"string": "ok"}}, "version": 1})");
    Preferences prefs(file_);
    const auto result = prefs.Load();
    ASSERT_TRUE(result.ok) << result.problem;
    EXPECT_EQ(prefs.GetInt("level"), 7);
    EXPECT_EQ(prefs.GetFloat("vol"), 1.0f);
    EXPECT_EQ(prefs.GetFloat("big"), HUGE_VALF);
    EXPECT_EQ(prefs.GetString("name"), "ok");
}

// No file is involved: setters and getters work on memory alone, without a load first.
TEST_F(PreferencesTest, GettersFallBackToTheDefaultOnMissingKeyOrOtherType) {
    Preferences prefs(file_);
    prefs.SetInt("i", 4);
    prefs.SetFloat("f", 1.5f);
    prefs.SetString("s", "7");

    EXPECT_EQ(prefs.GetInt("missing", 9), 9);
    EXPECT_EQ(prefs.GetInt("missing"), 0);
    EXPECT_EQ(prefs.GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(prefs.GetString("missing", "d"), "d");
    EXPECT_EQ(prefs.GetString("missing"), "");

    EXPECT_EQ(prefs.GetInt("f", -1), -1);
    EXPECT_EQ(prefs.GetInt("s", -1), -1);  // no parsing of "7"
    EXPECT_EQ(prefs.GetFloat("s", -1), -1);
    EXPECT_EQ(prefs.GetString("i", "d"), "d");
    EXPECT_EQ(prefs.GetString("f", "d"), "d");
    EXPECT_EQ(prefs.GetFloat("i", -1), 4.0f);  // the one widening we allow

    prefs.SetString("i", "now a string");  // a setter replaces the type too
    EXPECT_EQ(prefs.GetInt("i", -1), -1);
    EXPECT_EQ(prefs.GetString("i"), "now a string");
}

TEST_F(PreferencesTest, DeletesArePersisted) {
    {
        Preferences prefs(file_);
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        prefs.SetInt("c", 3);
        // Puts "b" on disk first, so that the later flush has to remove it from the file and not
        // just from memory.
        prefs.Flush();
        prefs.DeleteKey("b");
        prefs.DeleteKey("never there");
        EXPECT_FALSE(prefs.HasKey("b"));
        EXPECT_EQ(prefs.GetInt("b", -1), -1);
        prefs.Flush();
    }
    Preferences prefs(file_);
    ASSERT_TRUE(prefs.Load().ok);
    EXPECT_TRUE(prefs.HasKey("a"));
    EXPECT_FALSE(prefs.HasKey("b"));
    EXPECT_TRUE(prefs.HasKey("c"));

    // The store must save its emptiness too. If the flush were skipped because there is nothing to
    // write, "a" and "c" would return on the next load.
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("a"));
    prefs.Flush();
    Preferences reloaded(file_);
    ASSERT_TRUE(reloaded.Load().ok);
    EXPECT_FALSE(reloaded.HasKey("a"));
    EXPECT_FALSE(reloaded.HasKey("c"));
}

TEST_F(PreferencesTest, DirtyTracksUnsavedChanges) {
    Preferences prefs(file_);
    EXPECT_FALSE(prefs.dirty());
    prefs.SetInt("a", 1);
    EXPECT_TRUE(prefs.dirty());
    prefs.Flush();
    EXPECT_FALSE(prefs.dirty());

    // Only a real difference counts as a change, so repeating a value or deleting a missing key
    // costs no write at the next flush.
    prefs.SetInt("a", 1);  // same value
    prefs.DeleteKey("missing");
    EXPECT_FALSE(prefs.dirty());
    prefs.SetFloat("a", 1.0f);  // same number, other type: a real change
    EXPECT_TRUE(prefs.dirty());

    prefs.Load();  // back to what is on disk
    EXPECT_FALSE(prefs.dirty());
    // Proves the reload: had the unsaved float 1.0f stayed, GetInt would return its default 0,
    // since floats are not read as ints.
    EXPECT_EQ(prefs.GetInt("a"), 1);
}

// A missing file is a normal first start, not damage. The load still succeeds and clears the
// store, so it must come before any set that should survive.
TEST_F(PreferencesTest, LoadReplacesUnsavedValues) {
    Preferences prefs(file_);
    prefs.SetInt("unsaved", 1);
    const auto result = prefs.Load();  // no file yet
    EXPECT_TRUE(result.ok);
    EXPECT_FALSE(result.movedAside);
    EXPECT_TRUE(result.problem.empty());
    EXPECT_FALSE(prefs.HasKey("unsaved"));
}

// "prefs.json.damaged-YYYYMMDD-HHMMSS", optionally followed by "-N".
bool IsDamagedName(const std::string& name) {
    const std::string prefix = "prefs.json.damaged-";
    if (name.rfind(prefix, 0) != 0) return false;
    const std::string rest = name.substr(prefix.size());
    // The size check comes first, so the iterators stay inside the string. A count of zero yields
    // true, which is why the caller checks separately that a digit follows the last dash.
    const auto digits = [&](std::size_t from, std::size_t count) {
        if (rest.size() < from + count) return false;
        return std::all_of(rest.begin() + from, rest.begin() + from + count,
                           [](char c) { return c >= '0' && c <= '9'; });
    };
    // Eight digits, a dash and six digits make 15 characters. For "00000000-000000-2" the size is
    // 17, position 15 holds the dash and digits(16, 1) checks the "2". Only the shape is checked,
    // not whether the date exists.
    if (!digits(0, 8) || rest.size() < 15 || rest[8] != '-' || !digits(9, 6)) return false;
    return rest.size() == 15 || (rest[15] == '-' && rest.size() > 16 && digits(16, rest.size() - 16));
}

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores. The bytes are a std::string with its own length, because one case starts with a
// NUL.
struct DamagedCase {
    const char* name;
    std::string bytes;
};

// GoogleTest finds this by argument-dependent lookup and prints the short name instead of the raw,
// partly binary content.
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedPreferencesTest : public PreferencesTest, public ::testing::WithParamInterface<DamagedCase> {};

// Covers the whole recovery: report the problem, rename the file, start empty, save again. Among
// the cases, 2147483648 and -2147483649 lie one past the int limits, and 18446744073709551615
// would become -1 if squeezed through a signed 64-bit integer, which would then look in range.
TEST_P(DamagedPreferencesTest, IsMovedAsideIntactAndTheStoreStartsEmpty) {
    const std::string bytes = GetParam().bytes;
    Write(file_, bytes);

    Preferences prefs(file_);
    const auto result = prefs.Load();
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.problem.empty());
    // Fatal, because the checks below use movedTo, which means something only if the move took
    // place.
    ASSERT_TRUE(result.movedAside) << result.problem;
    EXPECT_EQ(result.movedTo.parent_path(), dir_);
    EXPECT_TRUE(IsDamagedName(result.movedTo.filename().string())) << result.movedTo;
    EXPECT_EQ(Read(result.movedTo), bytes);
    EXPECT_FALSE(fs::exists(file_));
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_FALSE(prefs.HasKey("b"));
    // Starting empty after damage is not an unsaved change, so a flush without a set has nothing
    // to write.
    EXPECT_FALSE(prefs.dirty());

    // The store is usable afterwards and the damaged copy is left alone.
    prefs.SetInt("a", 5);
    prefs.Flush();
    Preferences reloaded(file_);
    ASSERT_TRUE(reloaded.Load().ok);
    EXPECT_EQ(reloaded.GetInt("a"), 5);
    EXPECT_EQ(Read(result.movedTo), bytes);
}

// Each case has one flaw; "a" or "b" would otherwise be a good value, so a partial load would show.
const DamagedCase kDamagedCases[] = {
    {"Empty", ""},
    {"Truncated", R"({"version": 1, "values": {"a": {"int": 1}, "b": {"in)"},
    {"NotJson", "level=3\n"},
    {"BinaryGarbage", std::string("\0\xff\xfe\x01", 4)},
    {"TopLevelArray", R"([{"version": 1, "values": {}}])"},
    {"TopLevelNumber", "1"},
    {"MissingVersion", R"({"values": {"a": {"int": 1}}})"},
    {"FutureVersion", R"({"version": 2, "values": {"a": {"int": 1}}})"},
    {"VersionAsString", R"({"version": "1", "values": {"a": {"int": 1}}})"},
    {"MissingValues", R"({"version": 1})"},
    {"ValuesNotObject", R"({"version": 1, "values": [1, 2]})"},
    {"ExtraTopLevel", R"({"version": 1, "values": {"a": {"int": 1}}, "x": 0})"},
    {"BareValue", R"({"version": 1, "values": {"a": {"int": 1}, "b": 2}})"},
    {"BoolValue", R"({"version": 1, "values": {"a": {"int": 1}, "b": {"bool": true}}})"},
    {"NullValue", R"({"version": 1, "values": {"a": {"int": 1}, "b": {"string": null}}})"},
    {"ArrayValue", R"({"version": 1, "values": {"a": {"int": 1}, "b": {"string": ["x"]}}})"},
    {"TwoTags", R"({"version": 1, "values": {"b": {"int": 1, "float": 1.0}}})"},
    {"NoTag", R"({"version": 1, "values": {"b": {}}})"},
    {"IntHoldsFloat", R"({"version": 1, "values": {"a": {"int": 1}, "b": {"int": 1.5}}})"},
    {"IntHoldsString", R"({"version": 1, "values": {"b": {"int": "3"}}})"},
    {"IntTooBig", R"({"version": 1, "values": {"b": {"int": 2147483648}}})"},
    {"IntTooSmall", R"({"version": 1, "values": {"b": {"int": -2147483649}}})"},
    {"IntHuge", R"({"version": 1, "values": {"b": {"int": 18446744073709551615}}})"},
    {"FloatOutOfRange", R"({"version": 1, "values": {"b": {"float": 1e300}}})"},
    {"FloatBadWord", R"({"version": 1, "values": {"b": {"float": "infinity"}}})"},
    {"StringHoldsNumber", R"({"version": 1, "values": {"b": {"string": 3}}})"},
    {"InvalidUtf8", "{\"version\": 1, \"values\": {\"b\": {\"string\": \"\xc3\x28\"}}}"},
};

// The last argument names each test after its case instead of its index, so a failure shows the
// kind of damage at once.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedPreferencesTest, ::testing::ValuesIn(kDamagedCases),
                         [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(PreferencesTest, UnreadablePathIsMovedAside) {
    // A directory in the file's place is unreadable even for root, whom permission bits would not stop.
    fs::create_directory(file_);
    Write(file_ / "inside", "keep me");

    Preferences prefs(file_);
    const auto result = prefs.Load();
    EXPECT_FALSE(result.ok);
    ASSERT_TRUE(result.movedAside) << result.problem;
    // The directory is moved whole, so what it held is still found under the new name.
    EXPECT_EQ(Read(result.movedTo / "inside"), "keep me");

    prefs.SetInt("a", 1);
    prefs.Flush();
    Preferences reloaded(file_);
    ASSERT_TRUE(reloaded.Load().ok);
    EXPECT_EQ(reloaded.GetInt("a"), 1);
}

TEST_F(PreferencesTest, RepeatedDamageNeverOverwritesAnEarlierCopy) {
    Write(file_, "first");
    Preferences prefs(file_);
    const auto first = prefs.Load();
    ASSERT_TRUE(first.movedAside);

    // Within the same second the timestamped name is taken, which needs the counter.
    Write(file_, "second");
    // Loading again through the same object is allowed and looks at the disk anew each time.
    const auto second = prefs.Load();
    ASSERT_TRUE(second.movedAside);
    Write(file_, "third");
    const auto third = prefs.Load();
    ASSERT_TRUE(third.movedAside);

    // These checks also hold if the clock ticks over between two loads: the names then differ by
    // timestamp instead of by counter.
    EXPECT_NE(first.movedTo, second.movedTo);
    EXPECT_NE(second.movedTo, third.movedTo);
    EXPECT_NE(first.movedTo, third.movedTo);
    EXPECT_EQ(Read(first.movedTo), "first");
    EXPECT_EQ(Read(second.movedTo), "second");
    EXPECT_EQ(Read(third.movedTo), "third");
}

TEST_F(PreferencesTest, FlushLeavesNoTemporaryFile) {
    Preferences prefs(file_);
    prefs.SetInt("a", 1);
    prefs.Flush();
    // The exact listing catches a leftover of any name. The second round repeats the check for a
    // flush that replaces an existing file.
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"prefs.json"});
    prefs.SetInt("a", 2);
    prefs.Flush();
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"prefs.json"});
}

TEST_F(PreferencesTest, FlushCreatesMissingDirectoriesButConstructionTouchesNothing) {
    const fs::path nested = dir_ / "a" / "b" / "prefs.json";
    Preferences prefs(nested);
    EXPECT_FALSE(fs::exists(dir_ / "a"));
    // Loading from a path whose directories are missing must not create them; only a flush that
    // has something to write does.
    prefs.Load();
    EXPECT_FALSE(fs::exists(dir_ / "a"));

    prefs.SetString("k", "v");
    prefs.Flush();
    Preferences reloaded(nested);
    ASSERT_TRUE(reloaded.Load().ok);
    EXPECT_EQ(reloaded.GetString("k"), "v");
}

TEST_F(PreferencesTest, FlushWithNothingChangedDoesNotWrite) {
    Preferences prefs(file_);
    prefs.Flush();
    EXPECT_FALSE(fs::exists(file_));
}

// Plain function pointers are enough, since the lambdas below capture nothing and get the
// directory as an argument.
struct UnwritableCase {
    const char* name;
    // Makes the location unwritable and returns the preferences path; undo() makes it writable again.
    fs::path (*make)(const fs::path& dir);
    void (*undo)(const fs::path& dir);
};

void PrintTo(const UnwritableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnwritablePreferencesTest : public PreferencesTest,
                                  public ::testing::WithParamInterface<UnwritableCase> {};

// A failed flush must lose nothing: it throws, cleans up its temporary file, and leaves the values
// in memory still marked as unsaved.
TEST_P(UnwritablePreferencesTest, FlushThrowsNamingTheFileAndKeepsTheValues) {
    const fs::path file = GetParam().make(dir_);
    Preferences prefs(file);
    prefs.SetInt("level", 12);
    prefs.SetString("name", "kept");

    try {
        prefs.Flush();
        FAIL() << "Flush should have thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
    }
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(prefs.GetInt("level"), 12);
    EXPECT_EQ(prefs.GetString("name"), "kept");
    // The search goes into subdirectories as well, so a temporary file left at any depth is found.
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();

    // Once the location is fixed, a retry saves what was kept.
    GetParam().undo(dir_);
    // No value is set again before this retry. It writes only because the failed flush left the
    // store dirty.
    prefs.Flush();
    Preferences reloaded(file);
    ASSERT_TRUE(reloaded.Load().ok);
    EXPECT_EQ(reloaded.GetInt("level"), 12);
    EXPECT_EQ(reloaded.GetString("name"), "kept");
}

// Cases that fail even for root, who ignores permission bits.
INSTANTIATE_TEST_SUITE_P(
    Locations, UnwritablePreferencesTest,
    ::testing::Values(UnwritableCase{"ParentIsAFile",
                                     [](const fs::path& dir) {
                                         // The unnamed stream closes at the end of this statement,
                                         // so the blocking file is complete before the path is
                                         // returned. No directory can be created below a regular
                                         // file, whoever asks.
                                         std::ofstream(dir / "blocker") << "x";
                                         return dir / "blocker" / "prefs.json";
                                     },
                                     [](const fs::path& dir) { fs::remove(dir / "blocker"); }},
                      // The temporary file is written fine; only the rename over a non-empty directory fails.
                      UnwritableCase{"TargetIsADirectory",
                                     [](const fs::path& dir) {
                                         fs::create_directories(dir / "prefs.json" / "sub");
                                         return dir / "prefs.json";
                                     },
                                     [](const fs::path& dir) { fs::remove_all(dir / "prefs.json"); }}),
    [](const auto& tested) { return std::string(tested.param.name); });

// The browser copies the data directory to lasting storage only when told: each write that
// reached the file, and no other, must say so once, after the file holds the new values.
TEST_F(PreferencesTest, OnWrittenFollowsEveryWriteThatReachedTheFileAndNoOther) {
    fs::create_directories(dir_ / "blocked");
    std::vector<std::string> seen;  // the file's level at each call
    const auto watch = [&](Preferences& prefs) {
        // The path is captured by value and the list by reference. The list is declared before the
        // stores, so it outlives their callbacks.
        prefs.SetOnWritten([&seen, file = prefs.file()] {
            // Reads the file through a separate store that has no callback of its own, so it sees
            // what is on disk at that moment; a call made too early would record the old level.
            Preferences onDisk(file);
            EXPECT_TRUE(onDisk.Load().ok);
            seen.push_back(std::to_string(onDisk.GetInt("level", -1)));
        });
    };
    Preferences prefs(file_);
    watch(prefs);
    prefs.Flush();  // nothing changed
    prefs.SetInt("level", 2);
    prefs.Flush();
    prefs.Flush();  // clean again
    prefs.SetInt("level", 3);
    prefs.SetReadOnly(true);
    // A read-only flush writes nothing and reports nothing but keeps the change pending, so the
    // flush after the switch back saves the 3.
    prefs.Flush();
    prefs.SetReadOnly(false);
    prefs.Flush();
    // Five flushes, two writes: the first and third found nothing changed, and the fourth was
    // read-only.
    EXPECT_EQ(seen, (std::vector<std::string>{"2", "3"}));

    Preferences failing(dir_ / "blocked");  // a directory: the rename fails
    watch(failing);
    failing.SetInt("level", 4);
    EXPECT_THROW(failing.Flush(), std::runtime_error);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(PreferencesTest, LeftoverTemporaryFromACrashIsIgnoredAndReplaced) {
    {
        Preferences prefs(file_);
        prefs.SetInt("level", 4);
        prefs.Flush();
    }
    const std::string good = Read(file_);
    fs::path temp = file_;
    temp += ".tmp";
    // Level 99 differs from the saved 4, so the checks would show it if a load ever took its
    // values from the temporary file.
    Write(temp, R"({"version": 1, "values": {"level": {"int": 99)");  // torn mid-write

    Preferences prefs(file_);
    const auto result = prefs.Load();
    ASSERT_TRUE(result.ok) << result.problem;
    EXPECT_EQ(prefs.GetInt("level"), 4);
    EXPECT_EQ(Read(file_), good);

    prefs.SetInt("level", 5);
    prefs.Flush();
    // The old temporary file is gone as well, not just passed over.
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"prefs.json"});
    Preferences reloaded(file_);
    ASSERT_TRUE(reloaded.Load().ok);
    EXPECT_EQ(reloaded.GetInt("level"), 5);
}

TEST_F(PreferencesTest, AReadOnlyStoreNeverTouchesTheDisk) {
    Write(file_, "damaged");
    Preferences prefs(file_);
    prefs.SetReadOnly(true);
    // The load still reports the damage, but the file is not moved aside as it would be for a
    // writable store.
    EXPECT_FALSE(prefs.Load().ok);
    prefs.SetInt("level", 3);
    prefs.Flush();
    // The flush neither writes nor throws, and the store stays dirty because nothing was saved.
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(prefs.GetInt("level"), 3);
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"prefs.json"});
    EXPECT_EQ(Read(file_), "damaged");
}

TEST_F(PreferencesTest, AStoreBeyondTheSizeLimitIsNeitherReadNorWritten) {
    // The string alone is as long as the limit, so with the JSON around it the file is certain to
    // exceed it.
    const std::string huge(Preferences::kMaximumFileBytes, 'x');
    Write(file_, R"({"version": 1, "values": {"a": {"string": ")" + huge + R"("}}})");
    Preferences prefs(file_);
    const auto result = prefs.Load();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.problem.find("larger than 4 MiB"), std::string::npos) << result.problem.substr(0, 200);
    EXPECT_TRUE(result.movedAside);

    prefs.SetInt("level", 2);
    prefs.Flush();
    const std::string good = Read(file_);
    prefs.SetString("a", huge);
    try {
        prefs.Flush();
        // Not fatal, so the checks below still show whether the good file was overwritten.
        ADD_FAILURE() << "a store too large to read back was written";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(prefs.dirty());
    // The limit must be enforced before the good file is replaced; otherwise the next load would
    // refuse the new one and the saved level would be lost.
    EXPECT_EQ(Read(file_), good);
}

TEST_F(PreferencesTest, ASaveRemovesTheTemporariesOfDeadProcessesOnly) {
    const pid_t child = ::fork();
    // _exit ends the child without running the test program's exit handlers or flushing its copied
    // output buffers a second time.
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    // Waiting removes the child's process entry. Until then an ended child still counts as
    // existing when its id is probed.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string dead = "prefs.json.tmp-" + std::to_string(child) + "-1";
    // The parent process is running during the test, so its id stands for another program that may
    // be saving to the same file.
    const std::string live = "prefs.json.tmp-" + std::to_string(::getppid()) + "-1";  // may be mid-save
    for (const auto& name : {dead, live, std::string("prefs.json.tmp"), std::string("prefs.json.tmpx")})
        Write(dir_ / name, "torn");
    Preferences prefs(file_);
    prefs.SetInt("a", 1);
    prefs.Flush();
    // Two files go: the one with the dead process's id and the plain ".tmp", which carries no id.
    // The ".tmpx" file stays, because a similar start to its name is not enough.
    std::vector<std::string> expected{"prefs.json", live, "prefs.json.tmpx"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(DirEntries(), expected);
}

}  // namespace
}  // namespace engine
