// The task kind's fields by their index in the task field table. A field's id (the number
// that files, column sets and filters store) equals its index, except for Elapsed Dura
// (index 8, id 32) and Actual Start (index 32, id 8).
#pragma once

#include <cstdint>

namespace TaskField {
// For a field whose id equals its index, renumbering also changes what a stored number means. With
// a new constant put before PertDuration, that field would move from 6 to 7 and a filter saved
// with 6 would name the newcomer. A new field therefore goes after the last one.
inline constexpr int16_t TaskNumber = 0;
inline constexpr int16_t TaskId = 1;
inline constexpr int16_t WbsCode = 2;
inline constexpr int16_t ObsCode = 3;
inline constexpr int16_t TaskName = 4;
inline constexpr int16_t Notes = 5;
inline constexpr int16_t PertDuration = 6;
inline constexpr int16_t Duration = 7;
// The index has to be exchanged for the id before it is stored, and back after it is read. A
// stored 32 used directly as an index would land on ActualStart.
inline constexpr int16_t ElapsedDuration = 8;
inline constexpr int16_t PercentComplete = 9;
inline constexpr int16_t CompletedDuration = 10;
inline constexpr int16_t RemainingDuration = 11;
inline constexpr int16_t SchedType = 12;
inline constexpr int16_t Delay = 13;
inline constexpr int16_t DependencyDate = 14;
inline constexpr int16_t RequiredDate = 15;
inline constexpr int16_t Predecessors = 16;
inline constexpr int16_t PredecessorNames = 17;
inline constexpr int16_t Successors = 18;
inline constexpr int16_t NetworkColumn = 19;
inline constexpr int16_t NetworkRow = 20;
inline constexpr int16_t WbsTreeColumn = 21;
inline constexpr int16_t WbsTreeRow = 22;
inline constexpr int16_t ObsTreeColumn = 23;
inline constexpr int16_t ObsTreeRow = 24;
inline constexpr int16_t Calendar = 25;
inline constexpr int16_t TaskStatus = 26;
inline constexpr int16_t FreeFloat = 27;
inline constexpr int16_t TotalFloat = 28;
inline constexpr int16_t SchedStart = 29;
inline constexpr int16_t SchedFinish = 30;
inline constexpr int16_t CompletedDate = 31;
// Swapping 8 and 32 is its own inverse, so the same exchange serves for both index to id and id to
// index.
inline constexpr int16_t ActualStart = 32;
inline constexpr int16_t ActualFinish = 33;
inline constexpr int16_t BaseStart = 34;
inline constexpr int16_t BaseFinish = 35;
inline constexpr int16_t Resources = 36;
inline constexpr int16_t ResourceNames = 37;
inline constexpr int16_t Priority = 38;
inline constexpr int16_t LaborEffort = 39;
inline constexpr int16_t LaborPercentComplete = 40;
inline constexpr int16_t LaborActual = 41;
inline constexpr int16_t LaborRemaining = 42;
inline constexpr int16_t Acwp = 43;
inline constexpr int16_t Bcws = 44;
inline constexpr int16_t Eac = 45;
inline constexpr int16_t Bac = 46;
inline constexpr int16_t BasePercentComplete = 47;
inline constexpr int16_t Bcwp = 48;
inline constexpr int16_t SchedVariance = 49;
inline constexpr int16_t SchedVariancePercent = 50;
inline constexpr int16_t CostVariance = 51;
inline constexpr int16_t CostVariancePercent = 52;
inline constexpr int16_t EacVariance = 53;
inline constexpr int16_t EacVariancePercent = 54;
// The labels run left, right, top, bottom here, while the task record stores its label values as
// top, bottom, left, right, so the two can't be matched by position.
inline constexpr int16_t LeftGanttLabel = 55;
inline constexpr int16_t RightGanttLabel = 56;
inline constexpr int16_t TopGanttLabel = 57;
inline constexpr int16_t BottomGanttLabel = 58;
inline constexpr int16_t HideGanttBar = 59;
inline constexpr int16_t ParentSumBar = 60;
inline constexpr int16_t LabelInSumBar = 61;
inline constexpr int16_t OutlineExclude = 62;
inline constexpr int16_t OverviewNumber = 63;
inline constexpr int16_t LabelInOverview = 64;
inline constexpr int16_t OverrideResourceCalendar = 65;
inline constexpr int16_t Overtime = 66;
inline constexpr int16_t CanSplit = 67;
// Text1 to Text5 are consecutive, so Text1 + n reaches them for n from 0 to 4: n = 4 gives 72,
// Text5.
inline constexpr int16_t Text1 = 68;
inline constexpr int16_t Text2 = 69;
inline constexpr int16_t Text3 = 70;
inline constexpr int16_t Text4 = 71;
inline constexpr int16_t Text5 = 72;
inline constexpr int16_t Date1 = 73;
inline constexpr int16_t Date2 = 74;
inline constexpr int16_t ProjectNumber = 75;
inline constexpr int16_t ProjectName = 76;
inline constexpr int16_t ProjectAsOfDate = 77;
inline constexpr int16_t ProjectText1 = 78;
inline constexpr int16_t ProjectText2 = 79;
inline constexpr int16_t EarlyStart = 80;
inline constexpr int16_t EarlyFinish = 81;
inline constexpr int16_t LateStart = 82;
inline constexpr int16_t LateFinish = 83;
// One past the last index: LateFinish is 83, so valid indexes run from 0 to 83. The number is
// written by hand and must be raised with each field added.
inline constexpr int16_t Count = 84;
}  // namespace TaskField
