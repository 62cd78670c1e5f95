#include "filters/filter_pass.h"

#include "filters/evaluation_guard.h"
#include "filters/filter.h"
#include "model/data_record.h"

#include <cstdint>

namespace {

FilterPass* current = nullptr;
uint64_t lastSerial = 0;

constexpr std::size_t kFirstCapacity = 64;
// What AskAhead asks for of the next record: about a task with its texts and two assignments.
constexpr std::size_t kAheadBytes = 1408;
constexpr std::size_t kCacheLineBytes = 64;

std::size_t SlotOf(const Filter* filter, const DataRecord* record, std::size_t mask)
{
    const uint64_t mixed = (uint64_t(reinterpret_cast<std::uintptr_t>(record)) >> 4) * 0x9E3779B97F4A7C15ull ^
                           uint64_t(reinterpret_cast<std::uintptr_t>(filter));
    return std::size_t(mixed ^ (mixed >> 29)) & mask;
}

}  // namespace

FilterPass::FilterPass() : outer_(current)
{
    if (outer_)
        return;
    serial_ = ++lastSerial;
    current = this;
}

FilterPass::~FilterPass()
{
    if (current == this)
        current = nullptr;
}

FilterPass* FilterPass::Current() { return current; }

uint64_t FilterPass::CurrentSerial() { return current ? current->serial_ : 0; }

int32_t FilterPass::KeywordValueOf(int32_t (*compute)())
{
    for (const auto& [function, value] : keywords_)
        if (function == compute)
            return value;
    keywords_.emplace_back(compute, compute());
    return keywords_.back().second;
}

void FilterPass::AskAhead(const DataRecord& record)
{
    const DataRecord* next = record.Next(true);
    if (!next)
        return;
    const char* bytes = reinterpret_cast<const char*>(next);
    for (std::size_t offset = 0; offset < kAheadBytes; offset += kCacheLineBytes)
        __builtin_prefetch(bytes + offset);
}

FilterPass::Answer* FilterPass::Find(const Filter* filter, const DataRecord* record)
{
    if (answers_.empty())
        answers_.resize(kFirstCapacity);
    const std::size_t mask = answers_.size() - 1;
    for (std::size_t slot = SlotOf(filter, record, mask);; slot = (slot + 1) & mask) {
        Answer& answer = answers_[slot];
        if (!answer.filter || (answer.filter == filter && answer.record == record))
            return &answer;
    }
}

void FilterPass::Grow()
{
    std::vector<Answer> old(answers_.size() * 2);
    old.swap(answers_);
    for (const Answer& answer : old)
        if (answer.filter)
            *Find(answer.filter, answer.record) = answer;
}

bool FilterPass::RelatedMatches(Filter& filter, DataRecord& record)
{
    // Where the guard against self-reaching filters would refuse the filter, it answers as
    // it would without a pass.
    if (EvaluationGuard::WouldRefuse(&filter, &record))
        return filter.Matches(record);
    if (const Answer* known = Find(&filter, &record); known->filter)
        return known->passes;
    // An evaluation that went through other guarded evaluations (filter fields, formulas)
    // could answer differently from elsewhere, where the guard refuses one of them: only an
    // answer made of the record's own fields is kept.
    const uint64_t madeBefore = EvaluationGuard::Made();
    const bool passes = filter.Matches(record);
    if (EvaluationGuard::Made() - madeBefore > 1)
        return passes;
    if ((held_ + 1) * 2 > answers_.size())
        Grow();
    *Find(&filter, &record) = Answer{&filter, &record, passes};
    ++held_;
    return passes;
}
