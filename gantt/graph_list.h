// The graph list: the definitions of the run in the order they were added, the EmptyGraph
// that stands for no graph and the SelectedGraph that graph views draw. The list refers to its
// definitions and never destroys one while the run goes on: a definition unlinked from the list
// stays valid, since the selection or a graph view may still refer to it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gantt/graph_definition.h"

class DiskFile;
class Filter;

class GraphList {
public:
    const std::vector<GraphDefinition*>& Definitions() const { return list_; }
    bool IsEmpty() const { return list_.empty(); }

    // A new definition added at the end of the list.
    GraphDefinition& Append(std::string name);
    // Unlinks the definition (it stays valid until the list is destroyed).
    void Remove(GraphDefinition* definition);
    // Unlinks every definition.
    void Empty() { list_.clear(); }

    // The first definition whose name equals the text, ASCII letters compared without case.
    GraphDefinition* FindByName(const std::string& name) const;
    // Whether a definition uses the filter; text is then "Graph " and the first such one's name.
    bool DescribeFilterUser(const Filter* filter, std::string& text) const;

    // The graph library's content. A read adds to the list: a definition of a name already held
    // is copied into the held one; the definitions completed before a failure stay.
    [[nodiscard]] bool Read(DiskFile& file);
    bool Write(DiskFile& file) const;

private:
    std::vector<GraphDefinition*> list_;
    std::vector<std::unique_ptr<GraphDefinition>> kept_;
};

// The application-wide objects; null before CreateGraphList and after DestroyGraphList.
GraphList* TheGraphList();
GraphDefinition* EmptyGraph();
GraphDefinition*& SelectedGraph();

// Makes EmptyGraph (selected) and the empty list, registers the list as the graph library of
// the file kinds and loads the library from its current file name.
void CreateGraphList();
// Unregisters the library, empties and destroys the list and EmptyGraph.
void DestroyGraphList();
