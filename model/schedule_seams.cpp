#include "model/schedule_seams.h"

HammockAssignmentReader& HammockAssignmentReaderCell()
{
    static HammockAssignmentReader reader = nullptr;
    return reader;
}
