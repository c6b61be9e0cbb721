#pragma once
// An editor-set pair of int32 bounds. The bounds are neither checked nor ordered.
namespace Vantrel::Runtime::Utility {

struct IntRange {
    int min = 0;
    int max = 0;

    IntRange() = default;
    IntRange(int minValue, int maxValue) : min(minValue), max(maxValue) {}

    int Min() const { return min; }
    int Max() const { return max; }
    // |max − min|; std::overflow_error when that does not fit an int32.
    int Length() const;
    // RandomF.Int(min, max): both bounds included (std::out_of_range when min > max).
    int RandomFromRange() const;

    static IntRange Default() { return {0, 1}; }

    friend bool operator==(const IntRange&, const IntRange&) = default;
};

}  // namespace Vantrel::Runtime::Utility
