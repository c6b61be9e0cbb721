#pragma once
// A tween of one value reached through a getter and a setter.
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/tween/tween_core.h"
#include "engine/tween/tween_value_traits.h"

namespace engine {

// The part of a value tween that knows its value type (for typed from-values).
template <TweenableValue T>
class ValueTweenBase : public TweenCore {
public:
    using TweenCore::TweenCore;
    // Starts from `start` (or the current value plus `start`), applied at once, and runs to
    // the tween's end value.
    virtual void ApplyFromValue(const T& start, bool relativeToCurrent) = 0;
};

template <TweenableValue T, typename Getter, typename Setter>
class ValueTweenCore final : public ValueTweenBase<T> {
    using V = TweenValueTraits<T>;

public:
    ValueTweenCore(Getter getter, Setter setter, const T& endValue, float duration, Ease initialEase)
        : ValueTweenBase<T>(duration, initialEase),
          get_(std::move(getter)),
          set_(std::move(setter)),
          end_(endValue),
          givenEnd_(endValue) {}

    void ApplyFrom(bool relativeToCurrent) override {
        this->RequireNotStarted("a from-tween");
        const T current = get_();
        start_ = relativeToCurrent ? V::Add(current, givenEnd_) : givenEnd_;
        end_ = current;
        fromApplied_ = true;
        Write(start_);
    }

    void ApplyFromValue(const T& start, bool relativeToCurrent) override {
        this->RequireNotStarted("a from-tween");
        const T current = get_();
        start_ = relativeToCurrent ? V::Add(current, start) : start;
        end_ = this->relative ? V::Add(current, givenEnd_) : givenEnd_;
        fromApplied_ = true;
        Write(start_);
    }

protected:
    void Startup() override {
        if (!fromApplied_) {
            start_ = get_();
            end_ = this->relative ? V::Add(start_, givenEnd_) : givenEnd_;
        }
        change_ = V::Sub(end_, start_);
    }

    void Render(long long loop, float eased, bool) override {
        const float steps = this->loopType() == LoopType::Incremental ? static_cast<float>(loop) : 0.f;
        // The ends are written as given, so a finished tween holds its exact end value.
        if (eased == 1.f)
            Write(steps == 0.f ? end_ : V::Add(end_, V::Scale(change_, steps)));
        else if (eased == 0.f)
            Write(steps == 0.f ? start_ : V::Add(start_, V::Scale(change_, steps)));
        else
            Write(V::Add(start_, V::Scale(change_, eased + steps)));
    }

private:
    void Write(const T& value) { set_(this->snapping ? V::Snap(value) : value); }

    Getter get_;
    Setter set_;
    T start_{};
    T end_;
    T givenEnd_;
    T change_{};
    bool fromApplied_ = false;
};

}  // namespace engine
