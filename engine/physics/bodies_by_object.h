#pragma once
// Which object carries which body: an open-addressing table rebuilt when bodies or parents
// change. A rebuild keeps the slots, so once it has held the most bodies a level has at once
// it allocates nothing; a hash map would take a node per body every time.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class GameObject;
struct BodyEntry;

class BodiesByObject {
public:
    // Empties the table and makes room for `count` bodies without growing.
    void Reset(std::size_t count) {
        std::size_t size = 16;
        while (size < count * 2) size *= 2;
        if (slots_.size() < size) slots_.resize(size);
        mask_ = size - 1;
        for (std::size_t i = 0; i <= mask_; ++i) slots_[i] = Slot{};
    }
    // The first body given for an object stays its body.
    void Add(const GameObject* object, BodyEntry* body) {
        for (std::size_t i = Home(object);; i = (i + 1) & mask_) {
            if (slots_[i].object == object) return;
            if (!slots_[i].object) {
                slots_[i] = Slot{object, body};
                return;
            }
        }
    }
    BodyEntry* Find(const GameObject* object) const {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = Home(object);; i = (i + 1) & mask_) {
            if (slots_[i].object == object) return slots_[i].body;
            if (!slots_[i].object) return nullptr;
        }
    }

private:
    struct Slot {
        const GameObject* object = nullptr;
        BodyEntry* body = nullptr;
    };
    std::size_t Home(const GameObject* object) const {
        // Objects are aligned: the low bits say nothing, the multiply spreads the rest.
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

}  // namespace engine
