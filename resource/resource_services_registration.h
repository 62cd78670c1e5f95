// The resource layer's entries in the core library's resource services: how undo records
// free the resources, assignments and distribution segments they keep; the list operations
// of the tasks' Resources fields and the sums behind their labor and earned-value fields; the
// calendar where-used searches, the hammock reader, the project segment walk and the project
// calendar pools. The main routine registers them at start-up; the constructors of the three
// kinds also do so on first use.
#pragma once

void RegisterResourceServices();
