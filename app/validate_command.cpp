#include "app/validate_command.h"

#include <cstdio>

#include "app/content_types.h"
#include "engine/content/content_validator.h"
#include "engine/core/log.h"

namespace app {

int RunValidate(const std::filesystem::path& contentDir) {
    RegisterContentTypes();
    engine::Log::SetStderrEnabled(false);  // problems are the output, not log lines
    const auto problems = engine::content::ValidateContent(contentDir);
    for (const auto& p : problems) std::printf("%s\n", p.ToString().c_str());
    if (problems.empty()) std::printf("content in %s is clean\n", contentDir.string().c_str());
    return problems.empty() ? 0 : 1;
}

}  // namespace app
