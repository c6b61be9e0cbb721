/*
 * Checks the limits that content must keep: the range of the physics step, scene files that exist,
 * and the depth of nested objects. Reading a project collects its problems in a list while loading
 * it throws, so the tests count and compare the list to show that one mistake gives one problem
 * with its file and JSON path.
 */
#include <gtest/gtest.h>

#include "content_fixture.h"
#include "engine/content/content_validator.h"
#include "engine/content/object_builder.h"

using namespace engine;
using namespace content_test;

namespace {

class ContentLimitsTest : public ContentTest {
protected:
    // Uses the reading call that fills a list instead of throwing, so a test can check how many
    // problems there are and not just that loading failed.
    std::vector<std::string> ProjectProblems() {
        std::vector<engine::content::ContentProblem> problems;
        engine::content::ReadContentProject(dir_.path(), problems);
        std::vector<std::string> lines;
        for (auto& p : problems) lines.push_back(p.ToString());
        return lines;
    }
};

// An object with `depth` levels of children below it.
std::string NestedObjects(int depth) {
    // Depth 2 gives n > n > leaf, three objects deep, so the leaf is object number depth + 1. The
    // text is built in loops, which lets the helper itself cope with a depth of 40000.
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    text += R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

TEST_F(ContentLimitsTest, APhysicsStepOutsideItsRangeIsAProblemOfProjectSettings) {
    WriteProject({"scenes/a.json"});
    Write("scenes/a.json", Scene(R"({"name": "A"})"));
    // The values lie below 0.001, at zero, below zero and above 0.1. Each one parses as a number,
    // so only the range check can refuse it.
    for (const char* step : {"1e-7", "1e-20", "0", "-0.02", "5"}) {
        Write("project.json",
              std::string(R"({"format": "orbdance-project", "version": 1, "physicsStep": )") + step + "}");
        const auto lines = ProjectProblems();
        ASSERT_EQ(lines.size(), 1u) << step;
        EXPECT_EQ(lines[0],
                  "project.json:/physicsStep: the physics step must be between 0.001 and 0.1 seconds")
            << step;
    }
    // Writing a value inside the range over the bad one must clear the problem, so nothing is
    // carried over from earlier reads.
    Write("project.json", R"({"format": "orbdance-project", "version": 1, "physicsStep": 0.01})");
    EXPECT_TRUE(ProjectProblems().empty());
}

TEST_F(ContentLimitsTest, ABuildListNamingAMissingFileIsAnErrorAtLoad) {
    WriteProject({"scenes/a.json", "scenes/gone.json"});
    Write("scenes/a.json", Scene(R"({"name": "A"})"));
    const auto lines = ProjectProblems();
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    // The 1 in the path counts from zero and means the second entry; the existing first scene
    // gives no problem.
    EXPECT_EQ(lines[0], "build.json:/scenes/1/file: no content file 'scenes/gone.json'");
    EXPECT_THROW(engine::content::LoadContentProject(dir_.path()), engine::content::ContentError);
}

TEST_F(ContentLimitsTest, NestingDeeperThanTheLimitIsOneProblemNotACrash) {
    WriteProject({"scenes/a.json"});
    const int limit = engine::content::kMaximumObjectNesting;
    // The leaf of `limit - 1` levels is the limit-th object: still fine.
    Write("scenes/a.json", Scene(NestedObjects(limit - 1)));
    EXPECT_TRUE(engine::content::ValidateContent(dir_.path()).empty());
    // The object at /objects/0 counts as the first level, so the first one past the limit of 100
    // sits 100 children below it.
    std::string path;
    for (int i = 0; i < limit; ++i) path += "/children/0";
    // The first depth is one object too many. The second would risk a stack overflow in code that
    // recursed all the way down, and it must still give a single problem at the same path, so the
    // walk has to stop at the first object past the limit.
    for (int depth : {limit, 40000}) {
        Write("scenes/a.json", Scene(NestedObjects(depth)));
        const auto problems = engine::content::ValidateContent(dir_.path());
        ASSERT_EQ(problems.size(), 1u) << depth;
        EXPECT_EQ(problems[0].ToString(), "scenes/a.json:/objects/0" + path + ": nesting deeper than 100");
    }
}

}  // namespace
