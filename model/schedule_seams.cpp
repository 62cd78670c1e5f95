/*
 * Each hook lives in a function-local static, returned by reference: null until registered, and
 * usable even during static initialization.
 */
#include "model/schedule_seams.h"

SubprojectAssignmentCopier& SubprojectAssignmentCopierCell()
{
    static SubprojectAssignmentCopier copier = nullptr;
    return copier;
}

HammockAssignmentReader& HammockAssignmentReaderCell()
{
    static HammockAssignmentReader reader = nullptr;
    return reader;
}

AssignmentWorkDates& AssignmentWorkDatesCell()
{
    static AssignmentWorkDates dates;
    return dates;
}
