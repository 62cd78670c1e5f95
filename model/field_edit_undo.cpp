/*
 * Makes a field edit undoable by keeping the field's text from before it. RecordFieldEdit opens an
 * undo group named after the field and adds a PutUndo, which reads the text as it is built, so the
 * call has to come before the edit. Swap then exchanges the kept text with the current one, which
 * serves both Undo and Redo.
 */
#include "model/field_edit_undo.h"

#include "core/change_codes.h"
#include "core/res_message.h"
#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "model/data_record.h"
#include "model/field_descriptor.h"
#include "model/field_text.h"
#include "model/services/model_services.h"

#include <cstdio>
#include <cstring>

PutUndo::PutUndo(DataRecord* record, uint16_t fieldId) : record_(record), fieldId_(fieldId)
{
    text_[0] = '\0';
    if (record_)
        FieldTextById(*record_, fieldId_, text_, int16_t(sizeof text_));
}

// The base constructor takes only the UndoRecord part, so the members of other declared here can
// still be read after the std::move.
PutUndo::PutUndo(PutUndo&& other) noexcept
    : UndoRecord(std::move(other)), record_(other.record_), fieldId_(other.fieldId_)
{
    std::memcpy(text_, other.text_, sizeof text_);
}

bool PutUndo::Swap()
{
    if (!record_)
        return true;
    const int16_t index = record_->FieldIndexOfId(fieldId_);
    if (index >= 0 && record_->DescriptorAt(index).Has(FieldFlag::NoTextUndo))
        return true;
    // Has to be read before the old text is put back. If A was edited to B, Undo restores A and
    // keeps B, and Redo does the reverse.
    char current[kTextChars + 1] = {};
    FieldTextById(*record_, fieldId_, current, int16_t(sizeof current));
    {
        // Putting the text back is part of Undo or Redo itself: it records nothing.
        const UndoSuspension suspension(true);
        (void)SetFieldTextById(*record_, fieldId_, text_, FieldTextMode::Undo);
    }
    std::memcpy(text_, current, sizeof text_);
    return true;
}

void FieldEditGroupName(DataRecord& record, uint16_t fieldId, char* out, std::size_t size)
{
    char edit[32];
    LoadResString(undo_group_names::kEditField, edit, int16_t(sizeof edit));
    const int16_t index = record.FieldIndexOfId(fieldId);
    const char* fieldName = index < 0 ? "" : record.FieldNameText(index);
    std::snprintf(out, size, "%s %s", edit, fieldName ? fieldName : "");
}

int16_t FieldEditChangeCode(const DataRecord& record)
{
    // A record whose kind code is 0 is broadcast as changed task data.
    const int16_t code = record.KindCode();
    return code != 0 ? code : int16_t(change_codes::kTaskDataChanged);
}

void RecordFieldEdit(DataRecord* record, uint16_t fieldId)
{
    UndoManager* manager = UndoManager::Instance();
    if (!manager || !record)
        return;
    char name[SeparatorUndo::kNameChars + 1];
    FieldEditGroupName(*record, fieldId, name, sizeof name);
    if (manager->OpenGroup(name, FieldEditChangeCode(*record)))
        RecordUndo<PutUndo>(record, fieldId);
}
