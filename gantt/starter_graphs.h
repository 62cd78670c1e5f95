// The graphs a new user starts with: a first run without a graph library file adds them to the
// graph list, so that the Graphs view and the graph under the Gantt chart have something to
// draw before the user has defined a graph of their own. They are written to the library file
// at the end of the run like any other definition, and a user who deletes them keeps them
// deleted.
#pragma once

class GraphList;

// Appends the starter definitions to the list (each only when the list has none of its name).
void AddStarterGraphs(GraphList& list);
