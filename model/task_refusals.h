// The refusals of the task field handlers: the string ids of the messages a refused edit of a
// task field answers (and shows, in the modes that show them).
#pragma once

#include <cstdint>

namespace TaskRefusal {
// The number is the id of the message text, so changing it changes which text a refusal shows. A
// new constant must also be added by hand to kAll, or a check that walks that array passes over
// it.
inline constexpr uint16_t PriorityOutOfRange = 131;
inline constexpr uint16_t PercentOutOfRange = 132;
// The ids have gaps, here 133, so a loop from the lowest to the highest would meet numbers that
// are no refusal of this list; kAll is what to walk.
inline constexpr uint16_t NegativeDuration = 134;
inline constexpr uint16_t BadPertFormat = 135;
// This is for a refused edit. A circle found among the links of a task file is answered by
// CheckTaskFileLinks with 501 instead, so the two numbers are not interchangeable.
inline constexpr uint16_t CircularLink = 136;
inline constexpr uint16_t BadSchedType = 137;
// The external and the subproject case have separate ids here, and again for duration and percent
// below, so a handler has to know which of the two it refuses before it picks one.
inline constexpr uint16_t ExternalNotHammock = 138;
inline constexpr uint16_t SubprojectNotHammock = 139;
inline constexpr uint16_t BadRelation = 140;
inline constexpr uint16_t LabelFieldNotFound = 478;
inline constexpr uint16_t BadParentSumBar = 1329;
inline constexpr uint16_t BadOverviewLine = 1335;
// TaskKeyIndex::HasTaskNumber can answer whether another task holds a number; with the edited task
// as its except, the task's own number does not count as taken.
inline constexpr uint16_t TaskNumberTaken = 1349;
// TaskValueSums::setWorkPerformed reports a refusal only as false, so the message id cannot be
// taken from its answer.
inline constexpr uint16_t WorkPerformedOutOfRange = 1403;
inline constexpr uint16_t HammockDuration = 6377;
inline constexpr uint16_t ActualStartBeforeProject = 6379;
inline constexpr uint16_t ActualFinishBeforeActualStart = 6380;
// Kept apart from the id before it: that one measures the finish against the actual start, this
// one against the task start.
inline constexpr uint16_t ActualFinishBeforeTaskStart = 6381;
inline constexpr uint16_t AssignmentBaselineSaved = 6382;
inline constexpr uint16_t BaseStartAfterBaseFinish = 6383;
inline constexpr uint16_t BadOutlineExclude = 6384;
inline constexpr uint16_t SubprojectDuration = 6385;
inline constexpr uint16_t ExternalDuration = 6386;
inline constexpr uint16_t SubprojectPercent = 6387;
inline constexpr uint16_t ExternalPercent = 6388;
inline constexpr uint16_t ExternalDelay = 6389;
inline constexpr uint16_t StartedDelay = 6390;
inline constexpr uint16_t CompletedSubprojectDelay = 6391;
inline constexpr uint16_t UnsplittableCompletedDelay = 6392;
inline constexpr uint16_t ExternalDependencyDate = 6393;
inline constexpr uint16_t CompletedDependencyDate = 6394;
inline constexpr uint16_t SubprojectProgressDate = 6395;
inline constexpr uint16_t CompletedActualStart = 6396;
inline constexpr uint16_t SubprojectActualFinish = 6397;
inline constexpr uint16_t ExternalHammockStays = 6398;
inline constexpr uint16_t NetworkPlaceTaken = 6434;
// Row and column each have their own id, apart from a place that is taken, so the message can tell
// which part was wrong.
inline constexpr uint16_t NetworkRowOutOfRange = 6435;
inline constexpr uint16_t NetworkColumnOutOfRange = 6436;

// Every refusal above, for the check that each has its message text.
inline constexpr uint16_t kAll[] = {PriorityOutOfRange,
                                    PercentOutOfRange,
                                    NegativeDuration,
                                    BadPertFormat,
                                    CircularLink,
                                    BadSchedType,
                                    ExternalNotHammock,
                                    SubprojectNotHammock,
                                    BadRelation,
                                    LabelFieldNotFound,
                                    BadParentSumBar,
                                    BadOverviewLine,
                                    TaskNumberTaken,
                                    WorkPerformedOutOfRange,
                                    HammockDuration,
                                    ActualStartBeforeProject,
                                    ActualFinishBeforeActualStart,
                                    ActualFinishBeforeTaskStart,
                                    AssignmentBaselineSaved,
                                    BaseStartAfterBaseFinish,
                                    BadOutlineExclude,
                                    SubprojectDuration,
                                    ExternalDuration,
                                    SubprojectPercent,
                                    ExternalPercent,
                                    ExternalDelay,
                                    StartedDelay,
                                    CompletedSubprojectDelay,
                                    UnsplittableCompletedDelay,
                                    ExternalDependencyDate,
                                    CompletedDependencyDate,
                                    SubprojectProgressDate,
                                    CompletedActualStart,
                                    SubprojectActualFinish,
                                    ExternalHammockStays,
                                    NetworkPlaceTaken,
                                    NetworkRowOutOfRange,
                                    NetworkColumnOutOfRange};
}  // namespace TaskRefusal
