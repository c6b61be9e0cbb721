/*
 * Subscribes at Awake to the release event of each needed marker's orb and counts the releases
 * made while the chain on "FatGuy" reports this view as current. Each orb is kept with its handler
 * id, so Dispose can detach exactly what Awake attached.
 */
#include "game/dance/sub_level_view.h"

#include <utility>
#include <vector>

#include "engine/render/renderer.h"
#include "game/dance/draggable_target.h"
#include "game/dance/enable_in_children.h"
#include "game/dance/sub_levels_constructor.h"
#include "game/dance/ui_to_object_follower.h"

void SubLevelView::Awake() {
    // Without a shadow dancer this throws here, so no release is ever counted.
    ChangeShadowVisibility(isShadowVisible);
    for (auto& spriteOrb : neededSpriteOrbsList) {
        engine::Ref<DraggableTarget> orb = spriteOrb->target;
        handlers_.emplace_back(orb, orb->OnOrbReleased.Add(*this, [this](DraggableTarget& o) {
            IncreaseCounterIfThisSublevelIsActive(o);
        }));
    }
}

void SubLevelView::OnDestroy() {
    Dispose();
}

void SubLevelView::Dispose() {
    // An orb may be gone already, hence the test. Clearing the list makes a second call harmless,
    // as when OnDestroy follows an early Dispose.
    for (auto& [orb, id] : handlers_)
        if (orb) orb->OnOrbReleased.Remove(id);
    handlers_.clear();
}

void SubLevelView::ChangeShadowVisibility(bool isVisible) {
    SetEnabledInChildren<engine::Renderer>(*shadowFatGuy, isVisible);
}

void SubLevelView::IncreaseCounterIfThisSublevelIsActive(DraggableTarget&) {
    auto fatGuy = engine::GameObject::Find("FatGuy");
    if (!fatGuy) throw engine::MissingReferenceError("no scene object is named 'FatGuy'");
    if (fatGuy->GetComponent<SubLevelsConstructor>()->GetCurrentLevel() != this) return;
    ++usedSpriteOrbsCounter;
    // Listeners can be called more than once: with 3 needed, the third counted release raises the
    // event and so does a fourth.
    if (usedSpriteOrbsCounter >= static_cast<int>(neededSpriteOrbsList.size()))
        OnAllSublevelOrbsReleased.Raise();
}
