// The application-wide objects of the file layer, registered at their slots of the start-up
// table: the setup-library flags (with the windows of their questions), the calendar file kind
// and the other file kinds, and the exit walk over the open files.
#pragma once

class StartupTable;

void RegisterFileLayerObjects(StartupTable& table);
