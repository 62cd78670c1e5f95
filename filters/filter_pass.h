// FilterPass: one evaluation of filters over many records (the rows a view walks), during
// which neither the records, the filters nor the settings they read change. While one is open:
//   - each criterion is compiled once into a reader of its field and values worked out ahead
//     (literal numbers and dates, the filter a filter field stands for), kept for the pass;
//   - "Today" is read from the clock once;
//   - a filter that a criterion reaches through a related record (a resource filter on a
//     task's resources) is evaluated once per related record, and its answer reused.
// Every answer is the one the evaluation without a pass gives ("Today" being the day the pass
// first asked for it). Passes nest: an inner one joins
// the outer one. The program evaluates filters on its one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class DataRecord;
class Filter;

class FilterPass {
public:
    FilterPass();
    ~FilterPass();
    FilterPass(const FilterPass&) = delete;
    FilterPass& operator=(const FilterPass&) = delete;

    // The pass open now, or null.
    static FilterPass* Current();
    // A number no other pass of the run has had (0 while none is open): what a criterion's
    // compiled form is kept under.
    static uint64_t CurrentSerial();

    // The keyword's value ("Today") as its function gave it when first asked in the pass.
    int32_t KeywordValueOf(int32_t (*compute)());

    // Asks the processor for the record after this one in the project's order, and for what
    // follows it in memory (its texts and assignments are mostly made right after it), while
    // this one is evaluated: a pass goes through the records mostly in that order, and a
    // record it reaches is seldom in the cache yet.
    static void AskAhead(const DataRecord& record);

    // The filter's answer for the record, evaluated on first asking: a related record shared by
    // many records of the pass is evaluated once.
    bool RelatedMatches(Filter& filter, DataRecord& record);

private:
    struct Answer {
        const Filter* filter = nullptr;
        const DataRecord* record = nullptr;
        bool passes = false;
    };
    Answer* Find(const Filter* filter, const DataRecord* record);
    void Grow();

    FilterPass* outer_ = nullptr;
    uint64_t serial_ = 0;
    std::vector<std::pair<int32_t (*)(), int32_t>> keywords_;
    // Open addressing over a power-of-two table; an empty slot has no filter.
    std::vector<Answer> answers_;
    std::size_t held_ = 0;
};
