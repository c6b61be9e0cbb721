#pragma once
// A sequence drives the tweens it holds from its own timeline: each starts at its place on
// the timeline and takes its start values when the sequence first reaches it. Moving
// forwards, tweens are shown in timeline order; moving backwards (yoyo passes, rewinds),
// in reverse, so the earliest tween has the last word on a shared value.
#include <memory>
#include <vector>

#include "engine/tween/tween_core.h"

namespace engine {

class SequenceCore final : public TweenCore {
public:
    SequenceCore();
    ~SequenceCore() override;

    // std::logic_error when the sequence has already run, or the tween has run, is dead,
    // endless, already in a sequence, or would contain this sequence.
    void Insert(double atSeconds, std::shared_ptr<TweenCore> tween);
    void Append(std::shared_ptr<TweenCore> tween) { Insert(duration(), std::move(tween)); }
    // At the start of the tween added last.
    void Join(std::shared_ptr<TweenCore> tween) { Insert(lastInsertedAt_, std::move(tween)); }
    void AppendInterval(float seconds);

protected:
    void Startup() override { position_ = 0; }
    void Render(long long loop, float eased, bool callbacks) override;
    void OnKilled() override;
    bool ContentsAlive() const override;
    bool BoundByContents() const override;

private:
    struct Entry {
        std::shared_ptr<TweenCore> tween;
        double start;
        double length;
    };
    void RequireOpen() const;

    std::vector<Entry> entries_;  // by start time, then by insertion
    double lastInsertedAt_ = 0;
    double position_ = 0;  // where on its timeline the sequence was last shown
};

}  // namespace engine
