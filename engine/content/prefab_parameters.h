#pragma once
// Named values of a prefab or a part: the file declares each with its default under
// "parameters", uses it anywhere in its objects as {"parameter": "name"}, and each instance
// (or include) may set its own value. One colour then stands for every piece painted with it.
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/content/read_context.h"

namespace engine::content {

using ParameterValues = std::map<std::string, nlohmann::json, std::less<>>;

// The declared defaults of a prefab or part document (its "parameters" object, if any);
// `ctx` stands at the document's top.
ParameterValues ReadParameterDeclarations(const nlohmann::json& doc, ReadContext& ctx);
// Sets the values an instance gives (`given`, its "parameters" object; `ctx` stands there).
// A name the file does not declare, or a value of another kind than the default (a text for
// a colour written as text, a list for a vector), is a problem and keeps the default.
void ApplyParameterValues(const nlohmann::json& given, const std::string& declaringFile,
                          ParameterValues& values, ReadContext& ctx);
// `spec` with every {"parameter": name} replaced by its value; nullopt when it uses none
// (nothing is copied then). A use of an undeclared name is a problem and stays as written.
std::optional<nlohmann::json> SubstituteParameters(const nlohmann::json& spec, const ParameterValues& values,
                                                   ReadContext& ctx);

}  // namespace engine::content
