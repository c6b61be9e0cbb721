#include "game/dance/sub_levels_constructor.h"

#include <algorithm>

#include "game/dance/sub_level_view.h"

void SubLevelsConstructor::SetCurrentActiveSubLevelIndex(int value) {
    const int last = static_cast<int>(subLevels.size()) - 1;
    _currentActiveSubLevelIndex = value > last ? last : value;
}

engine::Ref<SubLevelView> SubLevelsConstructor::GetCurrentLevel() const {
    return subLevels.at(static_cast<std::size_t>(_currentActiveSubLevelIndex));
}

void SubLevelsConstructor::Start() {}
