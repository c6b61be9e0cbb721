#pragma once
// How debugging aids write a value: engine objects as the log names them, vectors as
// "(x, y, z)", anything fmt or a stream can print as they print it.
#include <spdlog/fmt/fmt.h>

#include <concepts>
#include <exception>
#include <ostream>
#include <sstream>
#include <string>
#include <type_traits>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/rx/unit.h"

namespace Vantrel::Runtime::DebugTools {

template <typename T>
std::string DebugText(const T& value) {
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, engine::Unit>) {
        return "()";
    } else if constexpr (std::is_base_of_v<engine::Object, V>) {
        return value.DescribeForLog();
    } else if constexpr (std::is_same_v<V, engine::Vector2>) {
        return fmt::format("({}, {})", value.x, value.y);
    } else if constexpr (std::is_same_v<V, engine::Vector3>) {
        return fmt::format("({}, {}, {})", value.x, value.y, value.z);
    } else if constexpr (fmt::is_formattable<V>::value) {
        return fmt::format("{}", value);
    } else if constexpr (requires(std::ostream & os) { os << value; }) {
        std::ostringstream os;
        os << value;
        return os.str();
    } else {
        return "<" + engine::ShortTypeName<V>() + ">";
    }
}

// The message of an error as the log shows it.
inline std::string ErrorText(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
    return "no exception";
}

}  // namespace Vantrel::Runtime::DebugTools
