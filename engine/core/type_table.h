#pragma once
// A process-wide table of registered types, found by C++ type and by the name content and
// dumps use. Each type and each name is registered once, explicitly, from its module's
// registration function: a second registration of either is a programming mistake and
// throws std::logic_error naming both. Entries keep their address for the whole process.
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

// Info has `std::string name` and `std::type_index type`.
template <typename Info>
class TypeTable {
public:
    Info& Add(Info info) {
        if (auto it = byType_.find(info.type); it != byType_.end())
            throw std::logic_error("type " + info.name + " is registered twice (first as " +
                                   it->second->name + ")");
        if (byName_.count(info.name))
            throw std::logic_error("two types are registered under the name " + info.name);
        Info& stored = entries_.emplace_back(std::move(info));
        byType_.emplace(stored.type, &stored);
        byName_.emplace(stored.name, &stored);
        return stored;
    }

    Info* Find(std::type_index type) const {
        auto it = byType_.find(type);
        return it == byType_.end() ? nullptr : it->second;
    }
    Info* Find(std::string_view name) const {
        auto it = byName_.find(std::string(name));
        return it == byName_.end() ? nullptr : it->second;
    }

    // In registration order.
    std::vector<const Info*> All() const {
        std::vector<const Info*> out;
        out.reserve(entries_.size());
        for (const Info& e : entries_) out.push_back(&e);
        return out;
    }

private:
    std::deque<Info> entries_;
    std::unordered_map<std::type_index, Info*> byType_;
    std::unordered_map<std::string, Info*> byName_;
};

}  // namespace engine
