#include "game/crowd/alice_pusher.h"

#include "engine/core/game_object.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"
#include "engine/rx/unit.h"
#include "engine/tween/move_tweens.h"
#include "game/dance/sub_level_view.h"
#include "game/finale/forwarder.h"

void AlicePusher::Start() {
    auto forwarder = SublevelOfThisAlice->GetComponent<Forwarder>();
    if (!forwarder)
        throw engine::MissingReferenceError("'" + SublevelOfThisAlice->gameObject().name +
                                            "' has no Forwarder for '" + gameObject().name + "'");
    // Take(1), not First(): a level may end before the sublevel ever moves, which is no
    // error. The sublevel chain toggles forwarders in its first frames; only a later start counts.
    engine::UpdateAsObservable(*this)
        .Skip(kIgnoredFrames)
        .Filter([forwarder](engine::Unit) { return forwarder->enabled(); })
        .Take(1)
        .Subscribe([this] { engine::TweenMove(transform(), FastForwardPosition->position(), PushDuration); })
        .AddTo(*this);
    engine::UpdateAsObservable(*this)
        .Filter([forwarder](engine::Unit) { return forwarder->forwardSpeed >= kAttachSpeed; })
        .Take(1)
        .Subscribe([this] { transform().SetParent(&SublevelOfThisAlice->transform(), true); })
        .AddTo(*this);
}
