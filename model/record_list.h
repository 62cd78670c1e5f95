// The head of a list of records that a record holds (a task's predecessor links, its
// assignments). Elements are chained through their kind's Next operation.
#pragma once

class DataRecord;

struct RecordListHead {
    DataRecord* first = nullptr;
};
