#pragma once
// Authoring mistakes in content files, each with the file and the JSON path of the problem.
#include <stdexcept>
#include <string>
#include <vector>

namespace engine::content {

struct ContentProblem {
    std::string file;
    std::string jsonPath;  // JSON pointer, "" for the whole document
    std::string message;
    // "file:json-path: message", the line `orbdance validate` prints.
    std::string ToString() const;
};

class ContentError : public std::runtime_error {
public:
    explicit ContentError(std::vector<ContentProblem> problems);
    const std::vector<ContentProblem>& problems() const { return problems_; }

private:
    std::vector<ContentProblem> problems_;
};

}  // namespace engine::content
