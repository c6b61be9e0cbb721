/*
 * Folds a list of content problems into one exception whose text shows the first problem and
 * counts the rest.
 */
#include "engine/content/content_error.h"

namespace engine::content {

std::string ContentProblem::ToString() const {
    return file + ":" + (jsonPath.empty() ? "/" : jsonPath) + ": " + message;
}

static std::string Summary(const std::vector<ContentProblem>& problems) {
    if (problems.empty()) return "content error";
    std::string s = problems.front().ToString();
    // Three problems give the first one followed by "(and 2 more)".
    if (problems.size() > 1) s += " (and " + std::to_string(problems.size() - 1) + " more)";
    return s;
}

// The base is initialized first, so Summary reads the list before it is moved.
ContentError::ContentError(std::vector<ContentProblem> problems)
    : std::runtime_error(Summary(problems)), problems_(std::move(problems)) {}

}  // namespace engine::content
