// The print jobs of the views, registered with the job factory by view type.
#pragma once

// The Gantt chart and the graphs.
void RegisterTimeScaledPrintJobs();
// The Resource List, Task List, Project List, Distribution Spreadsheet and the report writer.
void RegisterSheetPrintJobs();
