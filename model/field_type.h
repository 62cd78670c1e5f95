// The field types of the data dictionary and what each type implies: its default text width,
// print format, alignment, scratch storage size, type name and invalid-input message.
#pragma once

#include <cstdint>

enum FieldType : int16_t {
    Integer = 0,      // 16-bit signed
    Long = 1,         // 32-bit signed
    Text = 2,         // text held in the record, at most 255 characters
    Decimal = 4,      // 64-bit floating point
    Character = 5,    // one byte
    Duration = 6,     // 32-bit working minutes
    Date = 7,         // 32-bit DateTime
    LongText = 8,     // a text object of the record
    RecordRef = 10,   // another record
    RecordList = 12,  // list of records held by this record
    RecordPair = 13,  // a record shown as two of its fields
    Rate = 14,        // amount, unit, per-unit
    Units = 15,       // amount, unit
    YesNo = 16,       // 16-bit 0 or 1
    FixedList = 18,   // list held by another record
    UnsetFieldType = 11,
};

// Alignment codes of field descriptors and columns.
enum FieldAlignment : int16_t { AlignLeft = 0, AlignCentre = 1, AlignRight = 2, AlignOfType = 4 };

struct FieldTypeInfo {
    static constexpr int kFormatChars = 9;

    int16_t textWidth = 0;
    char format[kFormatChars + 1] = {};
    int16_t alignment = 0;
    int16_t storageBytes = 0;
    uint16_t invalidValueMessageId = 121;
    uint16_t typeNameId = 0;  // 0: the type has no name

    // Fills the information of a type code; an unknown code gets the "no type" row.
    static FieldTypeInfo Describe(int16_t type);
    // Describe(type).storageBytes, without filling the rest.
    static int16_t StorageBytes(int16_t type);
};

// Message ids shared by the field code.
namespace FieldMessage {
inline constexpr uint16_t UndefinedError = 121;
inline constexpr uint16_t NotAnInteger = 122;
inline constexpr uint16_t InvalidText = 123;
inline constexpr uint16_t NotANumber = 124;
inline constexpr uint16_t InvalidCharacter = 125;
inline constexpr uint16_t InvalidDuration = 126;
inline constexpr uint16_t InvalidDate = 127;
inline constexpr uint16_t ItemNotFound = 128;
inline constexpr uint16_t TaskNotFound = 129;
inline constexpr uint16_t ResourceNotFound = 130;
inline constexpr uint16_t InvalidCostFormat = 1406;
inline constexpr uint16_t MustBeUnique = 1740;
inline constexpr uint16_t CalendarNotFound = 1741;
inline constexpr uint16_t ValueTooLarge = 1743;
inline constexpr uint16_t InvalidRate = 6148;
inline constexpr uint16_t InvalidUnits = 6149;
inline constexpr uint16_t InvalidYesNo = 6150;
inline constexpr uint16_t MustBePositive = 7020;
inline constexpr uint16_t MustNotBeNegative = 7021;
inline constexpr uint16_t InputTooLong = 7022;
}  // namespace FieldMessage

bool IsTextType(int16_t type);
bool IsNumericType(int16_t type);
bool IsReferenceType(int16_t type);
bool IsListType(int16_t type);
bool IsOrderedType(int16_t type);
