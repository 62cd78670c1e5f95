// Field values as text: formatting a field's value, parsing typed text into it with its
// checks, storing, resetting and clearing, and ordering two records by a field.
#pragma once

#include "core/result.h"
#include "model/data_record.h"

class String;

#include <cstdint>
#include <string>
#include <vector>

// Formats one value by the field's type into out (kFieldTextBuffer bytes). With plainText a
// LongText value is a plain NUL-ended text rather than the record's text object.
void FormatValue(DataRecord& record, int16_t index, char* out, const void* value, bool plainText = false);
// The same for a field whose descriptor and type the caller has looked up already (the
// descriptor of the record's field, the type FieldTypeOf answers for it).
void FormatValueOfType(DataRecord& record, const FieldDescriptor& descriptor, int16_t type, char* out,
                       const void* value, bool plainText = false);
// The same, answering where the text's ending NUL went (the text's length is the difference).
char* WriteValueOfType(DataRecord& record, const FieldDescriptor& descriptor, int16_t type, char* out,
                       const void* value, bool plainText = false);

// Two decimals of a value that is the double nearest a whole number of cents (most amounts):
// those cents are its rounding to two decimals ("%.2f" writes the same), written by their
// digits, then a NUL: where the NUL went. Null, writing nothing, for any other value. The
// text reads back as the value itself.
char* FormatWholeCents(double value, char* out);

// 7020 for a MustBePositive field and a value of zero or less, 7021 for a NotNegative field
// and a negative value, else 0.
Result CheckSign(const FieldDescriptor& descriptor, int sign);

// Parses text for the field into destination; used is the characters taken. In scratch mode a
// LongText is copied as a plain text, else it is assigned to the field itself. 0 or a message id.
// The record itself is not changed: the unit typed with a duration of a field that sets the
// record's duration unit is handed out in typedUnit (left as it is otherwise), for the caller
// to store once the value is taken.
Result ParseFieldText(DataRecord& record, int16_t index, const char* text, void* destination,
                                      int16_t& used, bool scratch, int16_t* typedUnit = nullptr);

// The uniqueness test of Unique fields, then the field's set handler.
Result ValidateFieldValue(DataRecord& record, int16_t index, const void* value);
// The store handler (a null answer stores nothing), then StoreFieldValue.
void SetFieldValue(DataRecord& record, int16_t index, const void* value, bool plainText = true);
// Moves a value into the record by type; a field that is not stored at a fixed place is skipped.
void StoreFieldValue(DataRecord& record, int16_t index, const void* value, bool plainText);

// Reference and list fields set from text. The template prototypes are linked so that
// references resolve on them (the template task's project is the template project, the
// template assignment's and link's task the template task).
void LinkPrototypes();
// Checks a text for a reference or list field without changing anything: 0 or a message id;
// argument is the text (or list piece) the message names.
Result ParseReferences(DataRecord& record, int16_t index, const char* text, std::string& argument);
// Applies what ParseReferences accepted: a list gets an element for each piece it lacks
// (list operation 0) and loses the elements no piece names (operation 1).
void ApplyReferences(DataRecord& record, int16_t index, const char* text);
// The records a fixed-list field names: those whose list field points at this record.
std::vector<DataRecord*> ListMembersOf(DataRecord& record, int16_t index);

// The text FieldText writes for a fixed-list field of the record whose members are given, in
// their order (as FixedListMembersIndex finds them), into out (kFieldTextBuffer bytes).
void FixedListText(DataRecord& record, int16_t index, const std::vector<DataRecord*>& members, char* out);

// The field's text (FieldText) as a String.
void FieldToString(DataRecord& record, int16_t index, String& out, int16_t summaryMode = 0);
// ValidateFieldValue, and SetFieldValue only when it accepted; the message id or 0.
Result SetFieldValueChecked(DataRecord& record, int16_t index, const void* value);
// Moves the field's stored value out by type: a Text as a terminated text, a LongText into the
// String at out (with plainText as a terminated text of at most 255 characters), a RecordRef as
// the record pointer, other types as their value bytes. A field not stored at a fixed place is
// skipped.
void CopyFieldValueOut(DataRecord& record, void* out, int16_t index, bool plainText);
// Parses text for the field a reference leads to, checking Text fields; width is that field's
// storage size (255 for a LongText, whose value is given as a plain text). 0 or a message id.
Result ParseFieldTextChecked(DataRecord& record, int16_t index, const char* text, void* destination,
                                             int16_t& width);
// The value the kind's default prototype holds for the field (an unavailable computed value
// as zeros), in plain-text form; answers the resolved field's storage size.
int16_t DefaultFieldValue(DataRecord& record, int16_t index, void* out);

void ResetField(DataRecord& record, int16_t index);
void ClearField(DataRecord& record, int16_t index, FieldTextMode mode);
void ClearAllFields(DataRecord& record);

// Records the undo of a text edit of the field (mode 2 joins the caller's group).
void RecordFieldEditUndo(DataRecord& record, int16_t index, FieldTextMode mode);

// Orders two records of one kind by a field: negative, 0 or positive. Numbers, durations and
// dates by value (a date of none first), texts without regard to case; 32767 when either value
// is unavailable.
int CompareFieldValues(DataRecord& a, DataRecord& b, int16_t index);

// Field access by field id, for code that stores ids (undo of text edits, exchange).
void FieldTextById(DataRecord& record, uint16_t fieldId, char* out, int16_t size);
Result SetFieldTextById(DataRecord& record, uint16_t fieldId, const char* text, FieldTextMode mode);

// Registers the model operations that the folders below it call (ModelServices).
void RegisterModelServices();
