#pragma once
// An editor-set pair of float bounds. The bounds are neither checked nor ordered.
namespace Vantrel::Runtime::Utility {

class FloatRange {
public:
    float min = 0;
    float max = 0;

    FloatRange() = default;
    FloatRange(float minValue, float maxValue) : min(minValue), max(maxValue) {}

    float Min() const { return min; }
    float Max() const { return max; }
    // |max − min|
    float Length() const;
    // RandomF.Float(min, max): min included, max excluded.
    float RandomFromRange() const;

    // A new range from 0 to 1.
    static FloatRange Default() { return {0.f, 1.f}; }

    friend bool operator==(const FloatRange&, const FloatRange&) = default;
};

}  // namespace Vantrel::Runtime::Utility
