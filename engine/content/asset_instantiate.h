#pragma once
// Run-time copies of data assets. A copy is a new object of the same type with the same
// field values, named after the original with the copy suffix, as object copies are; the
// caller owns it.
#include <concepts>
#include <memory>

#include "engine/content/data_asset.h"

namespace engine {

// The same suffix as copied game objects, so "Settings" is copied as "Settings(Clone)" in
// every run (stored values are keyed by that name).
inline constexpr const char* kAssetCopySuffix = "(Clone)";

// std::logic_error when the asset's type is not registered or cannot be copied.
std::unique_ptr<DataAsset> InstantiateAsset(const DataAsset& original);

template <typename T>
requires std::derived_from<T, DataAsset> std::unique_ptr<T> Instantiate(const T& original) {
    return std::unique_ptr<T>(static_cast<T*>(InstantiateAsset(original).release()));
}

}  // namespace engine
