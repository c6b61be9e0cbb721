/*
 * Parses the command line, then runs the validation, the expansion or the game. Signal handlers
 * are installed only for the game, so the two checks keep the default signal behaviour. A handler
 * just raises a flag, whose address RunApplication receives.
 */
#include <atomic>
#include <csignal>
#include <cstdio>

#include "app/application.h"
#include "app/command_line.h"
#include "app/expand_command.h"
#include "app/validate_command.h"
#include "engine/content/content_files.h"

namespace {
std::atomic<bool> stopRequested{false};
void OnSignal(int) {
    stopRequested = true;
}
}  // namespace

int main(int argc, char** argv) {
    const app::ParseOutcome parsed = app::ParseCommandLine(argc, argv);
    if (!parsed.options) {
        // The exit code comes from the parser, so output that is not an error goes to stdout.
        std::fprintf(parsed.isError ? stderr : stdout, "%s\n", parsed.output.c_str());
        return parsed.exitCode;
    }
    // Validate is tested first and wins if both options are set.
    if (parsed.options->validate)
        return app::RunValidate(parsed.options->contentDir ? *parsed.options->contentDir
                                                           : engine::content::DefaultContentDirectory());
    if (parsed.options->expand)
        return app::RunExpand(parsed.options->contentDir ? *parsed.options->contentDir
                                                         : engine::content::DefaultContentDirectory(),
                              *parsed.options->expand);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGHUP, OnSignal);  // a closed terminal: save and stop, as for SIGTERM
    return app::RunApplication(*parsed.options, &stopRequested);
}
