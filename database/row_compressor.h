// RowCompressor: packs the distribution segments written for one assignment into few rows.
// Two work stretches of one day at the same rate share a row (Start1/End1 and Start2/End2),
// and identical rows of consecutive days within one month are counted in Repeat.
#pragma once

#include <cstdint>

struct DistributionRow {
    int16_t kind = 0;
    int32_t start1 = -1;
    int32_t end1 = -1;
    int32_t start2 = -1;
    int32_t end2 = -1;
    int16_t repeat = 0;
    double units = 0;
    double cost = 0;

    bool operator==(const DistributionRow&) const = default;
};

namespace compressor_status {
inline constexpr int16_t Empty = 0;
inline constexpr int16_t Holding = 1;
inline constexpr int16_t Full = 2;
inline constexpr int16_t Refused = -1;
inline constexpr int16_t StateError = -99;
}  // namespace compressor_status

class RowCompressor {
public:
    RowCompressor(bool mergeHalves = true, bool mergeRepeats = true)
        : mergeHalves_(mergeHalves), mergeRepeats_(mergeRepeats)
    {
    }

    // Takes one segment (Start1/End1, units and cost); answers the status, Refused when full.
    int16_t AddSegment(DistributionRow row);
    // Gives the next packed row; answers the status afterwards, or Refused when empty.
    int16_t TakeRow(DistributionRow& out);
    int16_t Status() const;

    void SetFlush() { flush_ = true; }
    void ClearFlush() { flush_ = false; }
    bool Flushing() const { return flush_; }

private:
    // Day state bits.
    static constexpr uint16_t kPending = 1;
    static constexpr uint16_t kFirstStretch = 4;
    static constexpr uint16_t kSecondStretch = 8;
    // Run state bits.
    static constexpr uint16_t kDeferred = 1;
    static constexpr uint16_t kRunOpen = 2;

    void TakeDayRow(DistributionRow& out);
    void AddToRun(const DistributionRow& row);
    bool JoinsDay(const DistributionRow& row) const;
    bool ExtendsRun(const DistributionRow& row) const;
    void MoveDayRowOn();

    bool mergeHalves_;
    bool mergeRepeats_;
    bool flush_ = false;
    DistributionRow pending_;
    DistributionRow day_;
    uint16_t dayState_ = 0;
    DistributionRow deferred_;
    DistributionRow run_;
    DistributionRow last_;
    uint16_t runState_ = 0;
};
