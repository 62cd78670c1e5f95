// The cells of a graph definition's item table, as the Edit Graph dialog shows and takes them:
// one row per item and an empty row at the end for adding one; the columns field (value kind),
// custom name, type, colour, pattern (fill pattern of a bar, line style of a line), task filter
// and resource filter. A typed text is matched without regard to letter case; a refused text
// names the message that says why.
#pragma once

#include "core/result.h"

#include <cstdint>
#include <string>
#include <vector>

class GraphDefinition;

namespace graph_item_columns {
inline constexpr int16_t Field = 0;
inline constexpr int16_t CustomName = 1;
inline constexpr int16_t Type = 2;
inline constexpr int16_t Colour = 3;
inline constexpr int16_t Pattern = 4;
inline constexpr int16_t TaskFilter = 5;
inline constexpr int16_t ResourceFilter = 6;
inline constexpr int16_t Count = 7;
}  // namespace graph_item_columns

namespace graph_item_strings {
inline constexpr uint16_t NoSuchField = 6347;
inline constexpr uint16_t NoSuchColour = 6348;
inline constexpr uint16_t NoSuchPattern = 6349;
inline constexpr uint16_t NoSuchType = 6350;
inline constexpr uint16_t NoSuchResourceFilter = 6351;
inline constexpr uint16_t NoSuchTaskFilter = 6352;
}  // namespace graph_item_strings

class GraphItemCells {
public:
    explicit GraphItemCells(GraphDefinition& graph) : graph_(graph) {}

    // The items and the empty row after them.
    int16_t RowCount() const;
    std::string Text(int16_t row, int16_t column) const;
    // The choices a column offers for the row (none for the custom name).
    std::vector<std::string> Choices(int16_t row, int16_t column) const;
    // Takes a typed or picked text: 0 when taken, else the message id (its "%s" is the text).
    // A text in the empty row first adds an item, which stays even when the text is refused.
    Result Commit(int16_t row, int16_t column, const std::string& text);
    // Takes away count items from the row on.
    void RemoveRows(int16_t first, int16_t count);

private:
    // The first colour no item uses; Red when every one is used.
    int16_t FreeColour() const;

    GraphDefinition& graph_;
};
