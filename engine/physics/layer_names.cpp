/*
 * Keeps one table of layer names for the whole process, filled with the built-in names on first
 * use. Set and Assign look for duplicates before they write, so a non-empty name belongs to at
 * most one layer and the first match in Find is the only one.
 */
#include "engine/physics/layer_names.h"

#include <array>
#include <stdexcept>

namespace engine {
namespace {

using Table = std::array<std::string, LayerNames::kCount>;

Table Defaults() {
    Table t;
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[5] = "UI";
    t[9] = "LookAtableLayer";
    return t;
}

Table& table() {
    // Built on the first call, so code running during static initialisation can already use it.
    static Table t = Defaults();
    return t;
}

void CheckLayer(int layer) {
    if (layer < 0 || layer >= LayerNames::kCount)
        throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0..31");
}

}  // namespace

const std::string& LayerNames::Get(int layer) {
    CheckLayer(layer);
    // The reference points into the live table, so a later Set, Assign or Reset changes what the
    // caller sees.
    return table()[static_cast<std::size_t>(layer)];
}

void LayerNames::Set(int layer, std::string name) {
    CheckLayer(layer);
    if (!name.empty()) {
        const int holder = Find(name);
        // Giving a layer the name it already has is allowed.
        if (holder >= 0 && holder != layer)
            throw std::invalid_argument("layer " + std::to_string(holder) + " is already named '" + name +
                                        "'");
    }
    table()[static_cast<std::size_t>(layer)] = std::move(name);
}

void LayerNames::Assign(const Table& names) {
    // Compares each pair once; empty names are skipped because many layers may be unnamed.
    for (int i = 0; i < kCount; ++i)
        for (int j = i + 1; j < kCount; ++j)
            if (!names[static_cast<std::size_t>(i)].empty() &&
                names[static_cast<std::size_t>(i)] == names[static_cast<std::size_t>(j)])
                throw std::invalid_argument("layers " + std::to_string(i) + " and " + std::to_string(j) +
                                            " are both named '" + names[static_cast<std::size_t>(i)] + "'");
    table() = names;
}

int LayerNames::Find(std::string_view name) {
    // Unnamed layers hold empty strings, so without this an empty name would match the first of
    // them, layer 3 in the default table.
    if (name.empty()) return -1;
    const Table& t = table();
    for (int i = 0; i < kCount; ++i)
        if (t[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

void LayerNames::Reset() {
    table() = Defaults();
}

}  // namespace engine
