/*
 * Keeps one process-wide list of finders, each able to look for a coloured component on an object,
 * and tries them in the order they were added.
 */
#include "engine/tween/tween_color_targets.h"

#include <utility>
#include <vector>

namespace engine {
namespace {

struct Entry {
    const void* key;
    TweenColorTargets::Finder finder;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

void TweenColorTargets::Add(const void* key, Finder finder) {
    // The first finder under a key stays; a later one is dropped.
    for (const auto& e : Entries())
        if (e.key == key) return;
    Entries().push_back({key, std::move(finder)});
}

std::optional<ColorAccess> TweenColorTargets::Find(GameObject& object) {
    for (const auto& e : Entries())
        if (auto access = e.finder(object)) return access;
    return std::nullopt;
}

}  // namespace engine
