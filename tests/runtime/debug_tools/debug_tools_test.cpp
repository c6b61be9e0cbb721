/*
 * Checks logging helpers for streams and collections, and a plane drawn with gizmos. Log output is
 * compared as text through Lines, which puts a level mark before each message, while drawing is
 * read from the shared GizmoRecorder. The development switch is static state that decides whether
 * collections are logged and the plane is drawn, so the tests concerned set it themselves and the
 * fixture resets it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/gizmo_recorder.h"
#include "engine/rx/subject.h"
#include "runtime/debug_tools/development_build.h"
#include "runtime/debug_tools/enumerable_extensions.h"
#include "runtime/debug_tools/stream_debug_extension.h"
#include "runtime/debug_tools/tools.h"
#include "support/engine_fixture.h"

using namespace engine;
using namespace Vantrel::Runtime::DebugTools;

namespace {

class DebugToolsTest : public testing_support::EngineTest {
protected:
    // Done in the destructor because a failed ASSERT leaves the test body early, and the switch
    // would otherwise carry over into the next test.
    ~DebugToolsTest() override { DevelopmentBuild::ResetForTests(); }

    // The level is part of the compared text, so a message logged with the right words but at the
    // wrong level fails as well.
    std::vector<std::string> Lines() {
        std::vector<std::string> out;
        for (auto& l : log_.lines()) out.push_back((l.level == LogLevel::Error ? "E " : "I ") + l.text);
        return out;
    }
};

TEST_F(DebugToolsTest, PrintLogsValuesAndTheEndWithoutPassingTheEndOn) {
    struct Case {
        const char* name;
        bool fail;
        std::vector<std::string> expected;
    } cases[] = {
        {"Score",
         false,
         {"I Sequence Score value: 5", "I Sequence Score value: 7", "I Sequence Score completed"}},
        {"", false, {"I Sequence value: 5", "I Sequence value: 7", "I Sequence completed"}},
        {"Score",
         true,
         {"I Sequence Score value: 5", "I Sequence Score value: 7",
          "E Sequence Score completed with exception: boom"}},
        {"",
         true,
         {"I Sequence value: 5", "I Sequence value: 7", "E Sequence completed with exception: boom"}},
    };
    for (const auto& c : cases) {
        // Lines returns the whole log, so each case has to start from an empty one.
        log_.Clear();
        Subject<int> source;
        std::vector<int> got;
        // Both the error and the completion callback set this flag, so one check covers either way
        // of ending.
        bool ended = false;
        auto subscription = StreamDebugExtension::Print(source.AsObservable(), c.name)
                                .Subscribe([&](int v) { got.push_back(v); },
                                           [&](std::exception_ptr) { ended = true; }, [&] { ended = true; });
        source.OnNext(5);
        source.OnNext(7);
        if (c.fail)
            source.OnError(std::runtime_error("boom"));
        else
            source.OnCompleted();
        EXPECT_EQ(Lines(), c.expected) << c.name << c.fail;
        EXPECT_EQ(got, (std::vector<int>{5, 7}));
        EXPECT_FALSE(ended) << "the subscriber never sees the stream end";
        EXPECT_FALSE(subscription.isDisposed());
    }
}

TEST_F(DebugToolsTest, PrintWithAConditionLogsOnlyWhenItHolds) {
    Subject<std::string> source;
    std::vector<std::string> got;
    auto on =
        StreamDebugExtension::Print(source.AsObservable(), true, "On").Subscribe([&](const std::string& v) {
            got.push_back(v);
        });
    auto off =
        StreamDebugExtension::Print(source.AsObservable(), false, "Off").Subscribe([&](const std::string& v) {
            got.push_back(v);
        });
    auto unnamed = StreamDebugExtension::Print(source.AsObservable(), true);
    // A string literal converts to bool by a built-in conversion, which C++ prefers to building a
    // std::string. The expected "Sequence Text" line proves that the text was taken as a name.
    auto named = StreamDebugExtension::Print(source.AsObservable(), "Text");  // a name, never a condition
    auto s1 = unnamed.Subscribe([] {});
    auto s2 = named.Subscribe([] {});
    source.OnNext("hi");
    // The condition governs the logging alone: the subscriber behind the false condition receives
    // its value too, hence two entries.
    EXPECT_EQ(got, (std::vector<std::string>{"hi", "hi"}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"I Sequence On value: hi", "I Sequence value: hi",
                                                 "I Sequence Text value: hi"}));
}

TEST_F(DebugToolsTest, EnumerablePrintReturnsTheSourceAndLogsOnlyInDevelopment) {
    const std::vector<int> numbers{1, 2, 3};
    DevelopmentBuild::SetEnabled(true);
    // Comparing addresses shows that the caller's own vector comes back, not a copy.
    EXPECT_EQ(&EnumerableExtensions::Print(numbers), &numbers);
    // A temporary is compared by value, within the expression that keeps it alive.
    EXPECT_EQ(EnumerableExtensions::Print(std::vector<std::string>{"a", "b"}),
              (std::vector<std::string>{"a", "b"}));
    DevelopmentBuild::SetEnabled(false);
    EXPECT_EQ(&EnumerableExtensions::Print(numbers), &numbers);
    // Three calls were made with the switch on or off for numbers and letters, yet two lines
    // appear: the call made with the switch off added none.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"I [1, 2, 3]", "I [a, b]"}));
}

TEST_F(DebugToolsTest, DrawPlaneDrawsASquareInThePlaneOnlyInDevelopment) {
    auto& recorder = GizmoRecorder::Current();
    recorder.SetCollecting(true);
    // The normal has length 2 on purpose, so a square sized by |normal| can be told from one of a
    // fixed unit size.
    const Vector3 position(1, 2, 3), normal(0, 0, 2);
    DevelopmentBuild::SetEnabled(false);
    Tools::DrawPlane(position, normal);
    Tools::ClearConsole();
    Frames(1);
    EXPECT_TRUE(recorder.commands().empty());

    DevelopmentBuild::SetEnabled(true);
    Tools::DrawPlane(position, normal);
    Frames(1);
    const auto& lines = recorder.commands();
    // The checks below rely on drawing order: entries 0 to 5 belong to the square and entry 6 is
    // the normal.
    ASSERT_EQ(lines.size(), 7u);
    for (std::size_t i = 0; i < 6; ++i) {
        for (const Vector3& p : {lines[i].a, lines[i].b}) {
            // A point lies in the plane when its offset from the centre is perpendicular to the
            // normal. For example (3, 2, 3) has offset (2, 0, 0): its dot product with (0, 0, 2)
            // is 0 and its length is 2.
            EXPECT_NEAR(glm::dot(p - position, normal), 0, 1e-5) << "corner in the plane";
            EXPECT_NEAR(glm::length(p - position), 2, 1e-5) << "at |normal| from the centre";
        }
    }
    EXPECT_EQ(lines[6].a, position);
    EXPECT_EQ(lines[6].b, position + normal) << "the normal as a ray";
}

}  // namespace
