// Rearrange Network: lays the project's network out afresh on the tasks' network columns and
// rows. Every task that takes part in a link gets the column of its depth in the precedence
// graph (its longest chain of predecessors) and a row that spreads parallel tasks in the first
// columns and keeps later tasks level with their predecessors; tasks without links leave the
// diagram. The positions are recorded for one Undo when the undo manager records.
#pragma once

#include <cstdint>

class Project;

// Lays the project out on rows 0 to maxRow and columns 0 to columnLimit - 1. Returns how many
// linked tasks got no node because their chain of predecessors reaches past the last column.
int32_t RearrangeNetwork(Project& project, int16_t maxRow, int16_t columnLimit);
