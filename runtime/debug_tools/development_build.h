#pragma once
// Whether development printouts and debug drawing run. The shipped game is a release build
// (NDEBUG), where they are off; other builds start with them on. A tool or test may switch
// them at run time.
namespace Vantrel::Runtime::DebugTools {

class DevelopmentBuild {
public:
    static bool enabled();
    static void SetEnabled(bool value);
    // Back to the build's default.
    static void ResetForTests();
};

}  // namespace Vantrel::Runtime::DebugTools
