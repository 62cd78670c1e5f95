// The head of a list of records that a record holds (a task's predecessor links, its
// assignments). Elements are chained through their kind's Next operation.
#pragma once

#include "core/private_heaps.h"

class DataRecord;

struct RecordListHead : RecordHeapObject {
    DataRecord* first = nullptr;
};
