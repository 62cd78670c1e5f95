/*
 * Turns the cells of a graph's item table into text and entered text back into item values,
 * reading and writing the definition directly. Text, Choices and Commit build the names of value
 * kinds, colours and patterns with the same helpers, so an offered name is one that Commit finds
 * again. Commit answers 0 or a message id, and a text that matches nothing leaves the item's value
 * as it was. Filters are reached by name through the filter services.
 */
#include "gantt/graph_item_cells.h"

#include <algorithm>

#include "core/string.h"
#include "draw/color_choice.h"
#include "draw/style_names.h"
#include "filters/services/filter_services.h"
#include "gantt/graph_definition.h"
#include "gantt/graph_legend.h"
#include "platform/classlib/res_string.h"

namespace columns = graph_item_columns;
namespace strings = graph_item_strings;

namespace {

// Type cells show and offer the two Text strings, but Commit compares an entry with the two Word
// strings. A Text string must therefore be a beginning of its Word string, or picking it from the
// list would be refused.
constexpr uint16_t kBarText = 6343;
constexpr uint16_t kLineText = 6344;
constexpr uint16_t kBarWord = 6345;
constexpr uint16_t kLineWord = 6346;
constexpr int16_t kFirstKind = 1;
constexpr int16_t kLastKind = 6;
constexpr int16_t kOfferedColours = 7;  // Black to Blue; White would not show on the chart
constexpr FillPattern kFirstBarPattern = kPatternDiagonal1;
constexpr FillPattern kLastBarPattern = kPatternSolid;
constexpr LineStyleChoice kFirstLineStyle = kLineSolid;
constexpr LineStyleChoice kLastLineStyle = kLineThick;

bool SameText(const std::string& a, const std::string& b) { return CompareNoCase(a.c_str(), b.c_str()) == 0; }

// Whether the text, not empty, begins the word (letter case ignored).
bool Begins(const std::string& text, const std::string& word)
{
    // With the word "Line", the text "li" is compared with "Li" and accepted, while "Lines" is
    // longer than the word and fails. Without the empty check an empty text would begin every
    // word.
    return !text.empty() && text.size() <= word.size() && SameText(text, word.substr(0, text.size()));
}

std::string Resource(uint16_t id) { return ResString(id).Text(); }

std::string ColourName(int16_t colour)
{
    // Zero-filled with room for the terminator, so it reads as an empty string until a name is
    // written.
    char buffer[kStyleNameLength + 1] = {};
    ColorChoiceName(ColorChoice(colour), buffer);
    return buffer;
}

std::string PatternName(const GraphItem& item)
{
    char buffer[kStyleNameLength + 1] = {};
    if (item.type == GraphItemType::Bar)
        FillPatternName(FillPattern(item.pattern), buffer);
    else
        LineStyleName(LineStyleChoice(item.pattern), buffer);
    return buffer;
}

std::vector<std::string> FilterNames(FilterList* list)
{
    std::vector<std::string> names;
    const FilterServices& filters = GetFilterServices();
    if (!list)
        return names;
    // Positions are first turned into filter numbers, then into filters. Entries without a filter
    // or a name are skipped, so a place in the result need not be the place in the list.
    for (int16_t i = 0; i < filters.count(list); ++i)
        if (Filter* filter = filters.byNumber(list, filters.numberAt(list, i)))
            if (const char* name = filters.name(filter))
                names.emplace_back(name);
    return names;
}

// The filter of the name (letter case ignored) in the list; false when none has it.
bool FindFilter(FilterList* list, const std::string& name, GraphFilterRef& ref)
{
    const FilterServices& filters = GetFilterServices();
    if (!list)
        return false;
    for (int16_t i = 0; i < filters.count(list); ++i) {
        Filter* filter = filters.byNumber(list, filters.numberAt(list, i));
        const char* own = filter ? filters.name(filter) : nullptr;
        if (own && SameText(own, name)) {
            // Keeps the filter's own spelling, not the typed one. The first match wins, and ref
            // stays untouched when there is none, so a refused name leaves the earlier filter in
            // place.
            ref = {filter, own};
            return true;
        }
    }
    return false;
}

}  // namespace

int16_t GraphItemCells::RowCount() const { return int16_t(graph_.items.size() + 1); }

std::string GraphItemCells::Text(int16_t row, int16_t column) const
{
    if (row < 0 || size_t(row) >= graph_.items.size())
        return {};
    const GraphItem& item = graph_.items[size_t(row)];
    switch (column) {
    case columns::Field:
        return GraphValueKindCaption(item.valueKind, graph_.units != 0);
    case columns::CustomName:
        return item.customName;
    case columns::Type:
        return Resource(item.type == GraphItemType::Bar ? kBarText : kLineText);
    case columns::Colour:
        return ColourName(item.colour);
    case columns::Pattern:
        return PatternName(item);
    case columns::TaskFilter:
        return item.taskFilter.StoredName();
    case columns::ResourceFilter:
        return item.resourceFilter.StoredName();
    default:
        return {};
    }
}

std::vector<std::string> GraphItemCells::Choices(int16_t row, int16_t column) const
{
    std::vector<std::string> choices;
    switch (column) {
    case columns::Field:
        for (int16_t kind = kFirstKind; kind <= kLastKind; ++kind)
            choices.push_back(GraphValueKindCaption(kind, graph_.units != 0));
        break;
    case columns::Type:
        choices = {Resource(kBarText), Resource(kLineText)};
        break;
    case columns::Colour:
        for (int16_t colour = 0; colour < kOfferedColours; ++colour)
            choices.push_back(ColourName(colour));
        break;
    case columns::Pattern: {
        // A new row is a bar until it is told otherwise.
        const bool line =
            row >= 0 && size_t(row) < graph_.items.size() && graph_.items[size_t(row)].type == GraphItemType::Line;
        // A scratch item carries the type and each number in turn, so that PatternName picks the
        // right set of names.
        GraphItem sample;
        sample.type = line ? GraphItemType::Line : GraphItemType::Bar;
        const int16_t first = line ? int16_t(kFirstLineStyle) : int16_t(kFirstBarPattern);
        const int16_t last = line ? int16_t(kLastLineStyle) : int16_t(kLastBarPattern);
        for (int16_t pattern = first; pattern <= last; ++pattern) {
            sample.pattern = pattern;
            choices.push_back(PatternName(sample));
        }
        break;
    }
    case columns::TaskFilter:
        choices = FilterNames(GetFilterServices().taskFilters());
        break;
    case columns::ResourceFilter:
        choices = FilterNames(GetFilterServices().resourceFilters());
        break;
    default:
        break;
    }
    return choices;
}

int16_t GraphItemCells::FreeColour() const
{
    // With colours 0 and 1 in use this gives 2; once all seven offered colours are used, further
    // items share red.
    for (int16_t colour = 0; colour < kOfferedColours; ++colour)
        if (!graph_.UsesColour(colour))
            return colour;
    return kColorRed;
}

Result GraphItemCells::Commit(int16_t row, int16_t column, const std::string& text)
{
    if (row < 0 || row >= RowCount() || column < 0 || column >= columns::Count)
        return 0;
    // The row just past the last item is the empty one. The range check above has already run, so
    // a bad column cannot add an item.
    if (size_t(row) == graph_.items.size()) {
        GraphItem added;
        // The colour is chosen before the item joins the list, otherwise the new item's default
        // colour would count as used. A colour entry sets its own; if that text is refused, the
        // item keeps its default colour.
        if (column != columns::Colour)
            added.colour = FreeColour();
        graph_.items.push_back(added);
    }
    // Taken only after the push, which may move the items in memory.
    GraphItem& item = graph_.items[size_t(row)];
    switch (column) {
    case columns::Field:
        // Captions follow the graph's present units flag: with the fallback names, "Effort
        // (Costs)" is refused while the graph shows units.
        for (int16_t kind = kFirstKind; kind <= kLastKind; ++kind)
            if (SameText(text, GraphValueKindCaption(kind, graph_.units != 0))) {
                item.valueKind = kind;
                return 0;
            }
        return strings::NoSuchField;
    case columns::CustomName:
        // Longer names are cut, not refused. An empty one makes the legend fall back to the value
        // kind's caption.
        item.customName = text.substr(0, GraphItem::kNameLength);
        return 0;
    case columns::Type:
        if (Begins(text, Resource(kLineWord))) {
            item.type = GraphItemType::Line;
            // Pattern numbers mean different things for bars and lines, so each type entry resets
            // the pattern to one valid for that type, even when the type stays the same.
            item.pattern = kLineThick;
        } else if (Begins(text, Resource(kBarWord))) {
            item.type = GraphItemType::Bar;
            item.pattern = kPatternSolid;
        } else {
            return strings::NoSuchType;
        }
        return 0;
    case columns::Colour:
        for (int16_t colour = 0; colour < kOfferedColours; ++colour)
            if (SameText(text, ColourName(colour))) {
                item.colour = colour;
                return 0;
            }
        return strings::NoSuchColour;
    case columns::Pattern: {
        const std::vector<std::string> names = Choices(row, column);
        const int16_t first = item.type == GraphItemType::Line ? int16_t(kFirstLineStyle) : int16_t(kFirstBarPattern);
        for (size_t i = 0; i < names.size(); ++i)
            if (SameText(text, names[i])) {
                // Choices lists the names from the same first number upward without gaps, so the
                // third name (i = 2) stands for first + 2.
                item.pattern = int16_t(first + int16_t(i));
                return 0;
            }
        return strings::NoSuchPattern;
    }
    case columns::TaskFilter:
        return FindFilter(GetFilterServices().taskFilters(), text, item.taskFilter) ? 0 : strings::NoSuchTaskFilter;
    case columns::ResourceFilter:
        return FindFilter(GetFilterServices().resourceFilters(), text, item.resourceFilter)
                   ? 0
                   : strings::NoSuchResourceFilter;
    default:
        return 0;
    }
}

void GraphItemCells::RemoveRows(int16_t first, int16_t count)
{
    if (first < 0 || count <= 0 || size_t(first) >= graph_.items.size())
        return;
    // A block may reach into the empty row: with 3 items, first 1 and count 3 give min(3, 4) = 3,
    // so items 1 and 2 go. Adding as size_t keeps the sum from overflowing 16 bits.
    const size_t last = std::min(graph_.items.size(), size_t(first) + size_t(count));
    graph_.items.erase(graph_.items.begin() + first, graph_.items.begin() + std::ptrdiff_t(last));
}
