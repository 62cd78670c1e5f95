#include "model/schedule_seams.h"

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
