/*
 * Classifies record masks by comparing the whole value, once against the list of loopable kinds
 * and once in a switch that yields a text id. Neither function tests single bits, so a mask that
 * holds several kinds matches nothing in either.
 */
#include "report/record_kinds.h"

#include "report/report_string_ids.h"

#include <algorithm>

bool IsLoopableRecordKind(uint32_t mask)
{
    // Task (0x8) is found, but Task and Resource together (0x18) are not. Report is also absent
    // from the list, because BlockRunsOnce covers it.
    return std::find(kLoopableRecordKinds.begin(), kLoopableRecordKinds.end(), mask) != kLoopableRecordKinds.end();
}

uint16_t RecordKindNameId(uint32_t mask)
{
    using namespace RecordKind;
    switch (mask) {
    case Report:
        return ReportStringId::KindReport;
    case Task:
        return ReportStringId::KindTask;
    case Resource:
        return ReportStringId::KindResource;
    case Link:
        return ReportStringId::KindLink;
    case Predecessor:
        return ReportStringId::KindPredecessor;
    case Successor:
        return ReportStringId::KindSuccessor;
    // Assignment and Link have a name although no block can loop through them, so a nonzero id
    // does not prove that a kind is loopable.
    case Assignment:
        return ReportStringId::KindAssignment;
    case Notes:
        return ReportStringId::KindNotes;
    case Project:
        return ReportStringId::KindProject;
    case Calendar:
        return ReportStringId::KindCalendar;
    case StandardDay:
        return ReportStringId::KindStandardDay;
    case ExceptionDay:
        return ReportStringId::KindExceptionDay;
    case Formula:
        return ReportStringId::KindFormula;
    case TaskFilter:
        return ReportStringId::KindTaskFilter;
    case ResourceFilter:
        return ReportStringId::KindResourceFilter;
    case FilterCriterion:
        return ReportStringId::KindFilterCriterion;
    case Graph:
        return ReportStringId::KindGraph;
    case GraphElement:
        return ReportStringId::KindGraphElement;
    default:
        return 0;
    }
}
