#include "game/crowd/delayed_copy_orb.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/rx/disposable.h"
#include "engine/rx/frame_streams.h"
#include "game/dance/draggable_target.h"

void DelayedCopyOrb::SetInitialDelay(float delayValue) {
    InitialDelay = std::max(delayValue, 0.f);
}

void DelayedCopyOrb::Start() {
    _copiedHistory.clear();
    _historyStart = 0;
    _elapsedTime = 0;
    engine::UpdateAsObservable(*this).Skip(1).Subscribe([this] { Tick(); }).AddTo(*this);
}

void DelayedCopyOrb::Tick() {
    if (!mainOrb) {
        // Nothing to copy: the copy stands where it is, with one error rather than one a frame.
        if (!_reportedMissingOrb)
            engine::Log::Error("{}: mainOrb is not set or was destroyed; the copy stands still",
                               DescribeForLog());
        _reportedMissingOrb = true;
        return;
    }
    // The lag is a count of frames, fixed on the tick where the delay first passes: the
    // elapsed time is never reset, so from then on every tick takes one entry out for the
    // one it puts in.
    if (_historyStart > 0 && _historyStart * 2 >= _copiedHistory.size()) {
        _copiedHistory.erase(_copiedHistory.begin(),
                             _copiedHistory.begin() + static_cast<std::ptrdiff_t>(_historyStart));
        _historyStart = 0;
    }
    _copiedHistory.push_back(mainOrb->transform().localPosition());
    if (_elapsedTime > InitialDelay) {
        transform().SetLocalPosition(_copiedHistory[_historyStart]);
        ++_historyStart;
    }
    _elapsedTime += engine::Time::deltaTime();
}
