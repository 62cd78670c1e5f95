// The run's batch list at its slot of the start-up table, with the hooks through which the
// file kinds, the message boxes, the sort and leveling dialogs and the other recorders reach
// it.
#pragma once

#include <cstdint>

class StartupTable;

void RegisterBatchObjects(StartupTable& table);

// The batch library marked changed (the batch file kind saves it with the other libraries).
void MarkBatchChanged();
