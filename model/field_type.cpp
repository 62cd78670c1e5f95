/*
 * Maps a field type code to its width, format, alignment, storage and message ids through one
 * constant table. Both lookups search it by code and share a fallback row for unlisted codes. The
 * predicates test codes directly without the table, so a new type needs a row and a place in each
 * predicate that should accept it.
 */
#include "model/field_type.h"

#include <cstring>

namespace {

struct TypeRow {
    int16_t code;
    uint16_t typeNameId;
    int16_t textWidth;
    const char* format;
    int16_t alignment;
    int16_t storageBytes;
    uint16_t invalidValueMessageId;
};

constexpr TypeRow kTypeRows[] = {
    {Integer, 1930, 6, "%d", AlignRight, 2, 122},  {Long, 1930, 12, "%ld", AlignRight, 4, 122},
    {Text, 1932, 255, "%s", AlignLeft, 255, 123},  {Decimal, 1931, 15, "%.2lf", AlignRight, 8, 124},
    {Character, 1932, 1, "%c", AlignLeft, 1, 125}, {Duration, 1933, 8, "%s", AlignRight, 4, 126},
    {Date, 6360, 35, "%s", AlignLeft, 4, 127},     {LongText, 1932, 255, "%s", AlignLeft, 0, 123},
    {RecordRef, 0, 0, "", AlignLeft, 4, 121},      {RecordList, 0, 0, "", AlignLeft, 0, 121},
    {RecordPair, 0, 0, "", AlignLeft, 0, 121},     {Rate, 1937, 15, "%s", AlignRight, 12, 6148},
    {Units, 6593, 15, "%s", AlignRight, 10, 6149}, {YesNo, 1935, 8, "%s", AlignLeft, 5, 6150},
    {FixedList, 0, 0, "", AlignLeft, 0, 121},
};

// UnsetFieldType (11) has no row above, so it gets this one: empty format, 0 bytes, message 121.
constexpr TypeRow kNoType = {-1, 0, 0, "", AlignLeft, 0, 121};

const TypeRow& RowOfType(int16_t type)
{
    // Codes have gaps, so a row's index is not its code: RecordRef is 10 but stands at index 8.
    for (const TypeRow& candidate : kTypeRows) {
        if (candidate.code == type)
            return candidate;
    }
    return kNoType;
}

}  // namespace

// A result of 0 does not prove an unknown code, since LongText and the list types give 0 too.
int16_t FieldTypeInfo::StorageBytes(int16_t type) { return RowOfType(type).storageBytes; }

FieldTypeInfo FieldTypeInfo::Describe(int16_t type)
{
    const TypeRow* row = &RowOfType(type);
    FieldTypeInfo info;
    info.textWidth = row->textWidth;
    std::strncpy(info.format, row->format, kFormatChars);
    // strncpy writes no terminator when the format fills all kFormatChars characters.
    info.format[kFormatChars] = '\0';
    info.alignment = row->alignment;
    info.storageBytes = row->storageBytes;
    info.invalidValueMessageId = row->invalidValueMessageId;
    info.typeNameId = row->typeNameId;
    return info;
}

bool IsTextType(int16_t type) { return type == Text || type == Character || type == LongText; }

bool IsNumericType(int16_t type) { return type == Integer || type == Long || type == Decimal; }

bool IsReferenceType(int16_t type)
{
    return type == RecordRef || type == RecordList || type == RecordPair || type == FixedList;
}

bool IsListType(int16_t type) { return type == RecordList || type == FixedList; }

// Wider than IsNumericType: Duration, Date, Rate, Units and YesNo count too, while texts,
// references and unknown codes do not.
bool IsOrderedType(int16_t type)
{
    switch (type) {
    case Integer:
    case Long:
    case Decimal:
    case Duration:
    case Date:
    case Rate:
    case Units:
    case YesNo:
        return true;
    default:
        return false;
    }
}
