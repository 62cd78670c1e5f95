// Graph definitions: a named graph of work or cost over time and its series. Each GraphItem
// adds up one value kind over the tasks and assignments that pass a task filter and a resource
// filter; a GraphDefinition says how its items are shown (units or costs, cumulative or per
// period, how bars share a period). Both read and write their records of the graph library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calendar/date_time.h"

class DiskFile;
class Filter;
class FilterList;
class GraphValueAxis;
class TimeAxis;

enum class GraphItemType : int16_t { Bar = 0, Line = 1 };
enum class GraphBarStyle : int16_t { Stacked = 0, SideBySide = 1, Overlapped = 2 };

namespace graph_value_kinds {
inline constexpr int16_t Effort = 1;
inline constexpr int16_t Baseline = 2;
inline constexpr int16_t WorkPerformed = 3;
inline constexpr int16_t Remaining = 4;
inline constexpr int16_t Actual = 5;
inline constexpr int16_t Availability = 6;
}  // namespace graph_value_kinds

// Display units of a graph's values: the duration units, and 5 for values shown as counted.
inline constexpr int16_t kGraphPlainUnits = 5;

// The names of the built-in filters an item refers to by default.
inline constexpr const char* kAllTasksFilterName = "All Tasks";
inline constexpr const char* kAllResourcesFilterName = "All Resources";

// A filter an item refers to: the filter of the filter list when the filter layer has one of
// that name, and always its name, so that a library read without filter lists keeps its names.
struct GraphFilterRef {
    Filter* filter = nullptr;
    std::string name;

    // The name stored for the item: the filter's own while one is referred to.
    std::string StoredName() const;
    // The reference of a name: the filter of that name in the list (listOf is one of the filter
    // services' list getters), made when the list has none; no filter while the filter layer
    // has no lists.
    static GraphFilterRef Named(FilterList* (*listOf)(), const std::string& name);
};

// A 16-bit little-endian value of the graph library file.
bool ReadGraphInt16(DiskFile& file, int16_t& value);
bool WriteGraphInt16(DiskFile& file, int16_t value);

class GraphItem {
public:
    static constexpr size_t kNameLength = 39;
    static constexpr size_t kFilterNameLength = 79;
    static constexpr uint32_t kHeadBytes = 48;

    GraphItem();

    // A copy for another definition: the same series without the run-time pen and brush.
    GraphItem CopyForDefinition() const;

    [[nodiscard]] bool Read(DiskFile& file);
    bool Write(DiskFile& file) const;

    // Fills values[0..count] for the periods between bounds[0..count] (see graph_values.cpp).
    void CollectValues(const DateTime bounds[], double values[], bool units, bool cumulative, int16_t count,
                       bool allProjects) const;

    std::string customName;
    int16_t valueKind = graph_value_kinds::Effort;
    GraphItemType type = GraphItemType::Bar;
    int16_t colour = 2;
    int16_t pattern = 7;
    GraphFilterRef resourceFilter;
    GraphFilterRef taskFilter;
    // Run time only.
    int16_t pen = 0;
    int16_t brush = 0;
    double maximum = 0;
};

// What the chart a definition is drawn on answers about its values.
struct GraphChartOptions {
    bool allProjects = false;
    // The display unit preference, 0 minutes to 4 months.
    int16_t displayUnit = 1;
};

class GraphDefinition {
public:
    static constexpr size_t kNameLength = 39;
    static constexpr size_t kNoteLength = 79;
    static constexpr uint32_t kHeadBytes = 127;

    explicit GraphDefinition(std::string name = {});

    // Takes the source's stored settings and copies of its items; the run-time state is cleared.
    void CopyFrom(const GraphDefinition& source);

    [[nodiscard]] bool Read(DiskFile& file);
    bool Write(DiskFile& file) const;

    bool UsesFilter(const Filter* filter) const;
    bool DependsOnCurrentTask() const;
    bool DependsOnCurrentResource() const;
    Filter* AvailabilityResourceFilter() const;
    // The filter the overallocation search sums its resources over: the availability item's,
    // unless that is the built-in "Current Resource" (then the search goes resource by resource).
    Filter* OverallocationSearchFilter() const;
    bool UsesColour(int16_t colour) const;

    // Values and scale (graph_values.cpp).
    void UpdateUnitFlag();
    int16_t DisplayUnit(const GraphChartOptions& options) const;
    double ToDisplayUnits(double value, const GraphChartOptions& options) const;
    // The largest value of the periods of the axis's finest band from from to to, in display
    // units and at least 0.1.
    double MaxValue(const TimeAxis& axis, DateTime from, DateTime to, const GraphChartOptions& options);
    // The scale over the range the chart covers (the whole graph or the visible window, as the
    // chart decides): the unit flag, the largest value and the value axis's choice of top.
    void ComputeScale(const TimeAxis& axis, GraphValueAxis& valueAxis, DateTime from, DateTime to,
                      const GraphChartOptions& options);
    // The y of a display value within the plot edges kept in the run state (y grows upward),
    // and of a model value.
    int16_t ValueToY(double value) const;
    int16_t ModelValueToY(double value, const GraphChartOptions& options) const;

    // Drawing (graph_drawing_objects.cpp): each bar item gets a pattern brush of its pattern and
    // colour, each line item a pen of its line style and colour, for the screen or a printer;
    // releasing gives them all back. An item that has one keeps it.
    void AcquireDrawingObjects(bool forPrinter);
    void ReleaseDrawingObjects();
    // The chart's plot area (its content's right edge, top and bottom) and the bar items.
    void MeasurePlotArea(int16_t right, int16_t top, int16_t bottom);
    int16_t CountItems(GraphItemType type) const;

    std::string name;
    std::string note;
    uint8_t reserved[3] = {0, 0, 0};
    uint8_t units = 1;
    uint8_t cumulative = 0;
    GraphBarStyle barStyle = GraphBarStyle::SideBySide;
    std::vector<GraphItem> items;

    // Run time only: filled while a view draws the definition, cleared by every copy.
    struct RunState {
        DateTime rangeFrom = 0;
        DateTime rangeTo = 0;
        double maximum = 0;
        double minimum = 0;
        int16_t plotTop = 0;
        int16_t plotBottom = 0;
        int16_t plotRight = 0;
        int16_t barItems = 0;
        bool allUnitBased = false;
        // Whether the items' pens and brushes are the printer's.
        bool drawingForPrinter = false;
    };
    RunState run;
};
