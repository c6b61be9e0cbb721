// `orbdance validate` on a copy of the content where one reference of each kind of content
// file (a scene in the build list, a prefab a scene uses, a data asset a prefab uses, a
// level's music) names something that is not a content file, or where an unused file in a
// scanned folder is one. Each must be a problem line naming it, never a wait, a crash or a
// read outside the content directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/test_paths.h"

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

struct ContentKind {
    const char* name;
    const char* owner;      // the file that holds the reference
    const char* reference;  // as the shipped content has it
    const char* folder;     // where a file of this kind lives
    const char* extension;
};

const ContentKind kKinds[] = {
    {"scene", "build.json", "scenes/level1.json", "scenes", ".json"},
    {"prefab", "parts/level_hud.json", "prefabs/hud.json", "prefabs", ".json"},
    {"part", "scenes/level1.json", "parts/level_finale.json", "parts", ".json"},
    {"data asset", "prefabs/config.json", "assets/settings_container.json", "assets", ".json"},
    {"music", "scenes/level1.json", "music/level1.mid", "music", ".mid"},
};

enum class Hostile { Fifo, LinkToDevice, Device, Directory, Empty, ClimbsOut, Absolute, LinkOut, Oversized };

struct HostileCase {
    Hostile kind;
    const char* name;
};

const HostileCase kHostile[] = {
    {Hostile::Fifo, "a FIFO"},
    {Hostile::LinkToDevice, "a link to /dev/zero"},
    {Hostile::Device, "/dev/zero itself"},
    {Hostile::Directory, "a directory"},
    {Hostile::Empty, "an empty name"},
    {Hostile::ClimbsOut, "a path through .."},
    {Hostile::Absolute, "an absolute path"},
    {Hostile::LinkOut, "a link to a file outside"},
    {Hostile::Oversized, "a 9 MiB file"},
};

std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes the hostile thing in `folder` of the content (where it is a file at all) and returns
// the reference that names it.
std::string MakeHostile(const fs::path& content, const ContentKind& kind, Hostile hostile) {
    const std::string relative = std::string(kind.folder) + "/hostile" + kind.extension;
    const fs::path file = content / relative;
    switch (hostile) {
        case Hostile::Fifo:
            EXPECT_EQ(::mkfifo(file.c_str(), 0600), 0);
            return relative;
        case Hostile::LinkToDevice:
            fs::create_symlink("/dev/zero", file);
            return relative;
        case Hostile::Device:
            return "/dev/zero";
        case Hostile::Directory:
            fs::create_directory(file);
            return relative;
        case Hostile::Empty:
            return "";
        case Hostile::ClimbsOut:
            WriteText((content.parent_path() / (std::string("outside") + kind.extension)).string(), "{}");
            return std::string("../outside") + kind.extension;
        case Hostile::Absolute:
            return "/etc/passwd";
        case Hostile::LinkOut:
            WriteText((content.parent_path() / "outside.txt").string(), "{}");
            fs::create_symlink(content.parent_path() / "outside.txt", file);
            return relative;
        case Hostile::Oversized:
            WriteText(file.string(), "");
            fs::resize_file(file, std::uintmax_t{9} << 20);
            return relative;
    }
    return relative;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

class HostileContent : public ::testing::Test {
protected:
    HostileContent() {
        fs::copy(std::string(SourceDir()) + "/content", content_, fs::copy_options::recursive);
    }
    // Validate, ended by `timeout` if it would wait: 124 then, and the test fails on it.
    RunResult Validate() {
        return RunOrbdanceWith("timeout -s KILL 20", "validate --content " + content_.string());
    }

    TempDir dir_;
    const fs::path content_ = dir_.path() / "content";
};

TEST_F(HostileContent, EveryKindOfContentFileRefusesWhatIsNotAContentFile) {
    for (const auto& kind : kKinds)
        for (const auto& hostile : kHostile) {
            SCOPED_TRACE(std::string(kind.name) + " named as " + hostile.name);
            fs::remove_all(content_);
            fs::remove(dir_.path() / "outside.txt");
            fs::copy(std::string(SourceDir()) + "/content", content_, fs::copy_options::recursive);
            const std::string reference = MakeHostile(content_, kind, hostile.kind);
            const fs::path owner = content_ / kind.owner;
            std::string text = FileText(owner);
            const std::string quoted = std::string("\"") + kind.reference + "\"";
            ASSERT_NE(text.find(quoted), std::string::npos);
            text.replace(text.find(quoted), quoted.size(), "\"" + reference + "\"");
            WriteText(owner.string(), text);

            const auto r = Validate();
            EXPECT_EQ(r.exitCode, 1) << r.output;
            const std::string named = reference.empty() ? std::string("''") : reference;
            EXPECT_NE(r.output.find(named), std::string::npos) << r.output;
            EXPECT_EQ(r.output.find("root:"), std::string::npos) << r.output;  // nothing of /etc/passwd
            // Music is checked by one pass: a bad reference is one line, however it is bad.
            if (std::string(kind.name) == "music") {
                EXPECT_EQ(Lines(r.output).size(), 1u) << r.output;
            }
        }
}

// Files no scene names are read by the folder scans all the same (a folder named like a file
// is only a folder there).
TEST_F(HostileContent, AnUnusedFileInAScannedFolderIsOneProblemNamingIt) {
    for (const auto& kind : kKinds) {
        if (std::string(kind.name) == "scene") continue;  // scenes are only read from the build list
        for (const Hostile hostile : {Hostile::Fifo, Hostile::LinkToDevice, Hostile::Oversized}) {
            SCOPED_TRACE(std::string(kind.name) + " folder, case " +
                         std::to_string(static_cast<int>(hostile)));
            fs::remove_all(content_);
            fs::copy(std::string(SourceDir()) + "/content", content_, fs::copy_options::recursive);
            const std::string file = MakeHostile(content_, kind, hostile);
            const auto r = Validate();
            EXPECT_EQ(r.exitCode, 1) << r.output;
            const auto lines = Lines(r.output);
            ASSERT_EQ(lines.size(), 1u) << r.output;
            EXPECT_EQ(lines[0].rfind(file + ":", 0), 0u) << r.output;
        }
    }
}

}  // namespace

// Far past the scene loader's limit of 100: every walk over the scene stops at the limit, and
// the one line says where.
TEST_F(HostileContent, ObjectsNestedFifteenThousandDeepAreTheLoadersOneProblem) {
    std::string nested;
    for (int i = 0; i < 15000; ++i) nested += R"({"name": "n", "children": [)";
    for (int i = 0; i < 15000; ++i) nested += "]}";
    const fs::path scene = content_ / "scenes/level1.json";
    std::string text = FileText(scene);
    const std::string objects = "\"objects\": [";
    ASSERT_NE(text.find(objects), std::string::npos);
    text.insert(text.find(objects) + objects.size(), nested + ",");
    WriteText(scene.string(), text);

    const auto r = Validate();
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("scenes/level1.json:/objects/0/children/0/"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("nesting deeper than 100"), std::string::npos) << r.output;
}
