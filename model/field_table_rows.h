// FieldTableRow and BuildFieldTable: the one row form in which every record kind lists its
// built-in fields, and the one loop that turns a kind's rows into its FieldTable.
#pragma once

#include "model/field_descriptor.h"
#include "model/field_table.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

// The items of a row that only some fields give; each defaults to "none". Rows name them
// (designated initialisers), so a row shows only what its field has.
struct FieldRowItems {
    static constexpr uint16_t kIdOfIndex = 0xFFFF;

    uint16_t fieldId = kIdOfIndex;  // kIdOfIndex: the row's index in its table
    uint16_t nameId = 0;            // 0: named by the table's naming rule from the row's index
    int16_t summaryRule = 0;
    FieldValueHandler value = nullptr;
    FieldSetHandler set = nullptr;
    FieldResetHandler reset = nullptr;
    FieldReadOnlyHandler readOnly = nullptr;
    int16_t refField = 0;
    int16_t refField2 = 0;
    int16_t formatWord = 0;
    int16_t formatWord2 = 0;
    FieldStoreHandler store = nullptr;
    FieldListHandler list = nullptr;
    FieldChoiceHandler choice = nullptr;
    FieldValueHandler summary = nullptr;
    FieldValueHandler altValueA = nullptr;
    FieldValueHandler altValueB = nullptr;
};

// One built-in field: type, flags, exchange flags, column width, characters, alignment, then
// whatever else the field has.
struct FieldTableRow {
    int16_t type = UnsetFieldType;
    uint16_t flags = 0;
    uint16_t exchangeFlags = 0;
    int16_t columnWidth = 0;
    int16_t charWidth = 0;
    int16_t alignment = AlignOfType;
    FieldRowItems items = {};
};

// A row with the named field it describes. A kind lists one per field, in field index order,
// so a row shows which field it is and a misplaced row is a compile error.
struct NamedFieldRow {
    int16_t field = 0;
    FieldTableRow row = {};
};

// Whether the rows stand in index order, one for each of the kind's count fields.
template <std::size_t N>
constexpr bool RowsInIndexOrder(const NamedFieldRow (&rows)[N], int16_t count)
{
    for (std::size_t i = 0; i < N; ++i)
        if (rows[i].field != int16_t(i))
            return false;
    return N == std::size_t(count);
}

// The plain rows of named rows, for BuildFieldTable.
template <std::size_t N>
constexpr std::array<FieldTableRow, N> PlainRows(const NamedFieldRow (&rows)[N])
{
    std::array<FieldTableRow, N> plain{};
    for (std::size_t i = 0; i < N; ++i)
        plain[i] = rows[i].row;
    return plain;
}

// How a kind's fields get their name ids: either row i is named firstNameId + i with the long
// name firstLongNameId + i, or each row gives its short name id and the long name is that id
// plus longNameOffset.
struct FieldTableNaming {
    uint16_t firstNameId = 0;
    uint16_t firstLongNameId = 0;
    uint16_t longNameOffset = 0;

    static constexpr FieldTableNaming ByIndex(uint16_t firstNameId, uint16_t firstLongNameId)
    {
        return {firstNameId, firstLongNameId, 0};
    }
    static constexpr FieldTableNaming ByRow(uint16_t longNameOffset) { return {0, 0, longNameOffset}; }
};

// Adds to a row's descriptor what its kind gives in code (handlers chosen by index).
using FieldRowFinisher = std::function<void(int16_t index, FieldDescriptorSetup& descriptorSetup)>;

// The descriptor items of row `index`, before the kind's finisher runs.
FieldDescriptorSetup DescriptorSetupOfRow(const FieldTableRow& row, int16_t index, const FieldTableNaming& naming);

// One descriptor per row, in row order; finish (when given) completes each before it is stored.
FieldTable BuildFieldTable(std::span<const FieldTableRow> rows, const FieldTableNaming& naming,
                           const FieldRowFinisher& finish = {});
