#pragma once
// The receiving end of a stream. Values arrive as `const T&` (for a reference type T,
// as that reference), so delivering never copies or allocates.
#include <exception>

namespace engine {

template <typename T>
class Observer {
public:
    virtual ~Observer() = default;
    virtual void OnNext(const T& value) = 0;
    virtual void OnError(std::exception_ptr error) = 0;
    virtual void OnCompleted() = 0;
};

}  // namespace engine
