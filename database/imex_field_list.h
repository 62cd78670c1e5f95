// The field lists of the import/export settings: for each table and for text files and
// databases apart, the columns carried, in order, with the table's key and the external keys
// that tie its rows to other tables. Here: the default lists, the finishing and key repair of
// lists read from a settings file, the key-structure check, the naming of database columns,
// the key-field table's refresh, and the editing steps of the field-list dialog.
#pragma once

#include "database/imex_tables.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ImexRecord;

struct ImexFieldItem {
    static constexpr std::size_t kColumnNameChars = 15;
    int16_t fieldId = -1;
    uint16_t kind = imex_kinds::Field;
    int16_t width = 0;
    // Database lists only: the column name (empty until named). Text lists have none.
    std::optional<std::string> columnName;

    bool operator==(const ImexFieldItem&) const = default;
};

using ImexFieldList = std::vector<ImexFieldItem>;

struct ImexTableSettings {
    ImexRecord* templateRecord = nullptr;
    uint8_t selected = 1;
    std::optional<ImexFieldList> fields;  // none: the table has no list
};

inline constexpr int16_t kTextWidth = 255;

// Whether two field references name the same column.
bool FieldItemsMatch(int16_t id1, uint16_t kind1, int16_t id2, uint16_t kind2);

// Placeholder items of a list being edited: inserted before position (at the end when it is
// negative or beyond the list); answers the first one's index, -1 for a count below 1.
int16_t InsertBlankFieldItems(std::optional<ImexFieldList>& list, int16_t position, int16_t count, bool withNames);
// Removes count items from start (a negative start: the last count items).
void DeleteFieldItems(std::optional<ImexFieldList>& list, int16_t start, int16_t count);
int16_t RemoveBlankFieldItems(std::optional<ImexFieldList>& list);
void RemoveDuplicateFieldItems(std::optional<ImexFieldList>& list);

// Every exchangeable field of the table.
ImexFieldList AllFieldItems(ImexRecord& tableTemplate, bool withKeys, bool withScaleVariants, bool withExtraFields);

void BuildDefaultFieldList(ImexTableSettings& settings, bool database);
// Brings a list read from a settings file to what its table offers and repairs its keys.
void FinishFieldList(std::optional<ImexFieldList>& list, ImexRecord& tableTemplate, bool database);
bool CheckKeyStructure(const std::optional<ImexFieldList>& list, ImexRecord& tableTemplate, bool database);
void RepairKeys(std::optional<ImexFieldList>& list, ImexRecord& tableTemplate, bool database);

int16_t FindFieldItem(const ImexTableSettings& settings, int16_t id, uint16_t kind);
// Gives every item that is not skipped its column name (database lists only).
void NameDatabaseItems(ImexTableSettings& settings, bool database);
// The project, task or resource list's first key sets its key-table entries.
void SetKeyTableFromList(const ImexTableSettings& settings);

int16_t MoveKeysToFront(ImexTableSettings& settings);
int16_t SplitScale(ImexTableSettings& settings, int16_t first, int16_t& last, bool database);
int16_t CombineScale(ImexTableSettings& settings, int16_t first, int16_t& last, bool database);
// Key, external-key and extra items (other than "Remain Start") from first to last; warnOut,
// when given, is set when the range holds "Remain Start" while the text distribution table is
// selected (the caller shows STRING 2695).
int16_t CountRequiredItems(const std::optional<ImexFieldList>& list, int16_t first, int16_t last,
                           bool distributionSelected, bool* warnOut);

// The external keys of a table in a mode (key-table indexes).
std::vector<int16_t> ExternalKeysOf(int16_t tableCode, bool database);
