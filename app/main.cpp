#include <atomic>
#include <csignal>
#include <cstdio>

#include "app/application.h"
#include "app/command_line.h"

namespace {
std::atomic<bool> stopRequested{false};
void OnSignal(int) { stopRequested = true; }
}  // namespace

int main(int argc, char** argv) {
    const app::ParseOutcome parsed = app::ParseCommandLine(argc, argv);
    if (!parsed.options) {
        std::fprintf(parsed.isError ? stderr : stdout, "%s\n", parsed.output.c_str());
        return parsed.exitCode;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    return app::RunApplication(*parsed.options, &stopRequested);
}
