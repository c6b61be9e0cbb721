#pragma once
// A yes/no setting of a physics component that reads and writes like a plain bool field
// (`collider.isTrigger = true`) but tells its owner when a write changes it, so that the
// physics world revisits only the components whose settings changed.
namespace engine {

template <typename Owner>
class SettingFlag {
public:
    SettingFlag(Owner& owner, bool value) : owner_(owner), value_(value) {}
    SettingFlag(const SettingFlag&) = delete;
    SettingFlag& operator=(const SettingFlag& other) { return *this = other.value_; }
    SettingFlag& operator=(bool value) {
        if (value != value_) {
            value_ = value;
            owner_.SettingChanged();
        }
        return *this;
    }
    operator bool() const { return value_; }

private:
    Owner& owner_;
    bool value_;
};

}  // namespace engine
