/*
 * Plays a looping hand animation over the marker, driven once per frame by Tick. Tick turns the
 * accumulated loop time into a pose through PoseAt and applies it to position, scale and opacity.
 * A stored flag or the first orb seen moving sets _done, after which the stream's filter lets no
 * further tick through.
 */
#include "game/dance/first_grab_hint.h"

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/player_prefs.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"
#include "engine/tween/ease.h"
#include "engine/ui/graphic.h"
#include "game/dance/draggable_target.h"
#include "game/dance/sub_levels_constructor.h"
#include "game/dance/ui_to_object_follower.h"

FirstGrabHint::Pose FirstGrabHint::PoseAt(float time) const {
    // Times below 0 count as 0 and later ones wrap. With the default drag of 1.2 s the loop lasts
    // 2.1 s; at 0.9 s, k is (0.9 - 0.3) / 1.2 = 0.5, which puts the hand halfway along, fully
    // opaque.
    const float t = std::fmod(std::max(time, 0.f), LoopDuration());
    if (t < kPressDuration) {
        const float k = t / kPressDuration;
        return {0, k, 1.25f - 0.25f * k};
    }
    const float dragEnd = kPressDuration + dragDuration;
    if (t < dragEnd) {
        const float k = dragDuration > 0 ? (t - kPressDuration) / dragDuration : 1.f;
        return {engine::EvaluateEase(engine::Ease::InOutSine, k), 1, 1};
    }
    if (t < dragEnd + kFadeDuration) return {1, 1 - (t - dragEnd) / kFadeDuration, 1};
    return {1, 0, 1};
}

void FirstGrabHint::Start() {
    for (auto& graphic : GetComponentsInChildren<engine::Graphic>())
        _graphics.emplace_back(graphic, graphic->color().a);
    if (engine::PlayerPrefs::GetInt(kGrabDoneKey, 0) != 0) {
        _done = true;
        Show(false);
        return;
    }
    // _shown starts true, so this first call passes the guard in Show and really shrinks the hand
    // to nothing.
    Show(false);
    engine::UpdateAsObservable(*this)
        .Filter([this](const engine::Unit&) { return !_done; })
        .Subscribe([this](const engine::Unit&) { Tick(); })
        .AddTo(*this);
}

void FirstGrabHint::Tick() {
    // Orbs are checked before the sublevel and the marker, so a grab made while the hand is hidden
    // counts too.
    for (const auto& orb : orbs) {
        if (orb && orb->IsTargetMoving) {
            _done = true;
            engine::PlayerPrefs::SetInt(kGrabDoneKey, 1);
            engine::PlayerPrefs::Save();
            engine::Log::Info("First grab stored; the hand hint is done");
            Show(false);
            return;
        }
    }
    if (!marker) throw engine::MissingReferenceError("FirstGrabHint has no marker");
    const bool onItsSubLevel =
        !subLevelsConstructor || subLevelsConstructor->CurrentActiveSubLevelIndex() == subLevelIndex;
    const bool markerUp = marker->transform().localScale().x > 0.5f;
    if (!onItsSubLevel || !markerUp) {
        Show(false);
        // The next showing then begins with the press instead of mid-drag.
        _loopTime = 0;
        return;
    }
    Show(true);
    const Pose pose = PoseAt(_loopTime);
    _loopTime += engine::Time::deltaTime();
    const engine::Vector3 from = marker->transform().position();
    transform().SetPosition({from.x + dragOffset.x * pose.along, from.y + dragOffset.y * pose.along, from.z});
    transform().SetLocalScale({pose.scale, pose.scale, pose.scale});
    SetAlpha(pose.alpha);
}

void FirstGrabHint::Show(bool shown) {
    if (shown == _shown) return;
    _shown = shown;
    // Showing sets no scale here; Tick writes the pose's scale right after.
    if (!shown) transform().SetLocalScale({0, 0, 0});
}

void FirstGrabHint::SetAlpha(float alpha) {
    for (auto& [graphic, own] : _graphics) {
        if (!graphic) continue;
        engine::Color c = graphic->color();
        c.a = own * alpha;
        graphic->SetColor(c);
    }
}
