// The application-wide objects that exist so far, registered at their slots of the start-up
// table. Each is made once by the main routine and reached through its own global access
// point (ResourceTable::Global, OpenProjects, GetFrameServices ...) for the whole run.
#pragma once

class StartupTable;

// Registers the make and destroy steps of every application-wide object built so far.
void RegisterApplicationObjects(StartupTable& table);
