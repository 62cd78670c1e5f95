// The array a time-phased sum adds into, and its running total in cumulative mode.
#pragma once

#include <cstdint>
#include <vector>

inline bool HasAnyValue(int16_t count, const double values[])
{
    for (int16_t i = 0; i <= count; ++i)
        if (values[i] != 0.0)
            return true;
    return false;
}

// Where a sum adds: the caller's array outside cumulative mode; in cumulative mode a zeroed
// scratch array when the caller's already holds values, so that the running total covers only
// this call's contributions and is then added entry by entry.
class PeriodSumTarget {
public:
    PeriodSumTarget(int16_t count, double values[], bool cumulative)
        : count_(count), values_(values), cumulative_(cumulative)
    {
        if (cumulative && HasAnyValue(count, values))
            scratch_.assign(std::size_t(count) + 1, 0.0);
    }
    double* Values() { return scratch_.empty() ? values_ : scratch_.data(); }
    // In cumulative mode: the running total, added into the caller's array when a scratch
    // array was used.
    void Finish()
    {
        if (!cumulative_)
            return;
        double* target = Values();
        for (int16_t i = 0; i < count_; ++i)
            target[i + 1] += target[i];
        if (!scratch_.empty())
            for (int16_t i = 0; i <= count_; ++i)
                values_[i] += scratch_[std::size_t(i)];
    }

private:
    int16_t count_;
    double* values_;
    bool cumulative_;
    std::vector<double> scratch_;
};
