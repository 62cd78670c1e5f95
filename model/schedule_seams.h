// What the scheduler reads of the project and of resource assignments that their owners do
// not offer yet: the project's Honor Req Dates and CPM Terminator switches, its earned-value
// totals, and the calendar and fixed amount of an assignment.
//
// The switches live in the project's flag byte (bit 0 Honor Req Dates, bit 1 CPM Terminator)
// when the project record has one; until then they are kept here, per project.
#pragma once

#include "model/project.h"

#include <cstdint>

class Calendar;
class TaskAssignment;

namespace schedule_detail {

template <class P>
concept HasProjectFlags = requires(P& p) { p.projectFlags; };

template <class P>
concept HasEarnedValueTotals = requires(P& p) { p.acwp, p.bcws, p.bcwp, p.eac, p.bac; };

// The switches of projects whose record has no flag byte of its own.
uint8_t& KeptSwitches(const Project& project);
void ForgetKeptSwitches(const Project& project);

template <class P>
uint8_t& SwitchByte(P& project)
{
    if constexpr (HasProjectFlags<P>)
        return reinterpret_cast<uint8_t&>(project.projectFlags);
    else
        return KeptSwitches(project);
}

}  // namespace schedule_detail

inline constexpr uint8_t kHonorReqDatesBit = 0x01;
inline constexpr uint8_t kCpmTerminatorBit = 0x02;

inline bool HonorsRequiredDates(const Project& project)
{
    return (schedule_detail::SwitchByte(const_cast<Project&>(project)) & kHonorReqDatesBit) != 0;
}
inline bool UsesCpmTerminator(const Project& project)
{
    return (schedule_detail::SwitchByte(const_cast<Project&>(project)) & kCpmTerminatorBit) != 0;
}
// Sets or clears one switch, without undo (the project fields record their own).
inline void SetScheduleSwitch(Project& project, uint8_t bit, bool on)
{
    uint8_t& cell = schedule_detail::SwitchByte(project);
    cell = uint8_t(on ? (cell | bit) : (cell & ~bit));
}
// Drops what is kept for a project that is going away (nothing when the record keeps them).
template <class P = Project>
void ForgetScheduleSwitches(const P& project)
{
    if constexpr (!schedule_detail::HasProjectFlags<P>)
        schedule_detail::ForgetKeptSwitches(project);
}

// Marks the project's five earned-value totals as not computed.
template <class P = Project>
void ResetEarnedValueTotals(P& project)
{
    if constexpr (schedule_detail::HasEarnedValueTotals<P>)
        project.acwp = project.bcws = project.bcwp = project.eac = project.bac = -1.0;
}

// What a hammock reads of one of its real assignments; the resource layer registers it.
struct HammockAssignmentFacts {
    const Calendar* resourceCalendar = nullptr;  // null: the resource has none
    bool fixedAmountOfWork = false;              // units mode 1 with a non-zero amount
};
using HammockAssignmentReader = HammockAssignmentFacts (*)(const TaskAssignment& assignment);
// The registered reader; null until registered, and then every assignment works on the
// task's calendar without a fixed amount.
HammockAssignmentReader& HammockAssignmentReaderCell();
