#pragma once
// Base of everything a scene owns, and the checked handle `Ref<T>` that code keeps instead
// of raw pointers: a handle tests false once its object is destroyed, and using a dead or
// empty handle throws MissingReferenceError.
//
// The rule: what a call hands out to be kept (an object it creates, finds or looks up) is a
// Ref; the fixed parts of a live object are references and optional hierarchy links raw
// pointers, both good for the current operation only. Only an id or a Ref may key or hold
// something that outlives the current operation.
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/cached_cast.h"
#include "engine/core/engine_statistics.h"
#include "engine/core/errors.h"
#include "engine/core/type_name.h"

namespace engine {

class Object;

struct ObjectControl {
    Object* object = nullptr;
    bool alive = true;
    LiveCounted<LiveRecord::ObjectControl> counted{};
};

class Object {
public:
    Object() : control_(std::make_shared<ObjectControl>(ObjectControl{this, true})) {}
    // A copy is a new object with its own identity.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    bool alive() const { return control_->alive; }
    const std::shared_ptr<ObjectControl>& control() const { return control_; }
    // How the guard and the log name this object.
    virtual std::string DescribeForLog() const = 0;

protected:
    void MarkDead() { control_->alive = false; }

private:
    std::shared_ptr<ObjectControl> control_;
};

[[noreturn]] void ThrowMissingReference(const std::string& typeName, bool wasSet);

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // Explicit: a raw pointer becomes a handle only where the code says so, never by accident.
    explicit Ref(T* object) : control_(object ? object->control() : nullptr), ptr_(object) {}
    Ref(T& object) : control_(object.control()), ptr_(&object) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : control_(other.control_), ptr_(other.ptr_) {}

    explicit operator bool() const { return ptr_ != nullptr && control_->alive; }
    bool alive() const { return static_cast<bool>(*this); }

    T* get() const {
        if (!*this) ThrowMissingReference(ShortTypeName<T>(), ptr_ != nullptr);
        return ptr_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    // Null when empty or dead; for code that checks anyway.
    T* TryGet() const noexcept { return *this ? ptr_ : nullptr; }

    template <typename U>
    Ref<U> As() const {
        U* u = *this ? CachedCast<U>(ptr_) : nullptr;
        return Ref<U>(u);
    }

    void Reset() {
        control_.reset();
        ptr_ = nullptr;
    }

    // Identity comparison; a dead handle also compares equal to nullptr, as game code expects.
    template <typename U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(TryGet()) == static_cast<const void*>(other.TryGet());
    }
    bool operator==(std::nullptr_t) const { return !*this; }
    bool operator==(const T* other) const { return TryGet() == other; }

    // Raw pointer regardless of liveness, for identity keys only (never dereference).
    const void* identity() const { return ptr_; }

private:
    template <typename U>
    friend class Ref;
    std::shared_ptr<ObjectControl> control_;
    T* ptr_ = nullptr;
};

}  // namespace engine
