#pragma once
#include <string>
#include <typeinfo>

namespace engine {

// Readable C++ type name without namespaces ("engine::Transform" -> "Transform").
std::string ShortTypeName(const std::type_info& type);

template <typename T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

}  // namespace engine
