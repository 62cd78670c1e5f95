// The basic undo records: the group separator, raw bytes, changed marks and String members.
// List records are in list_undo.h, whole-kind records in whole_kind_undo.h. The record layer
// builds its field-edit records on these (model/field_edit_undo.h): each record here stores
// and swaps only what it is handed.
#pragma once

#include "core/string.h"
#include "core/undo_record.h"

#include <cstddef>
#include <cstdint>

// Opens a group. Built by UndoManager::OpenGroup; each construction advances the manager's
// group serial. Undo and Redo move separators themselves, so Swap is the base one.
class SeparatorUndo final : public UndoRecord<SeparatorUndo> {
public:
    static constexpr std::size_t kNameChars = 80;

    SeparatorUndo(const char* name, int16_t changeCode);
    SeparatorUndo(uint16_t nameId, int16_t changeCode);
    SeparatorUndo(SeparatorUndo&& other) noexcept;

    bool IsSeparator() const override { return true; }
    const char* ClassName() const override { return "SeparatorUndo"; }

    const char* Name() const { return name_; }
    int16_t ChangeCode() const { return changeCode_; }

private:
    char name_[kNameChars + 1];
    int16_t changeCode_;
};

// The bytes of a number, date, flag or pointer of a model object. Up to 8 bytes are kept in
// the record, more in a block of the general heap that the record owns.
class DataUndo final : public UndoRecord<DataUndo> {
public:
    static constexpr uint16_t kInlineBytes = 8;

    DataUndo(void* address, uint16_t size);
    DataUndo(DataUndo&& other) noexcept;
    ~DataUndo() override;

    bool Swap() override;
    const char* ClassName() const override { return "DataUndo"; }
    bool IsComplete() const override { return size_ <= kInlineBytes || block_ != nullptr; }

    bool SavedInline() const { return size_ <= kInlineBytes; }
    const unsigned char* Saved() const { return SavedInline() ? inline_ : block_; }

private:
    unsigned char* address_;
    uint16_t size_;
    unsigned char inline_[kInlineBytes] = {};
    unsigned char* block_ = nullptr;
};

// Sets a changed mark of a model object; the record layer hands one with each mark record.
using ChangedMarkSetter = void (*)(void* object);

// A changed mark, set again on Undo and on Redo alike by the setter it was handed (none:
// nothing is set).
class DirtyUndo final : public UndoRecord<DirtyUndo> {
public:
    DirtyUndo(void* object, ChangedMarkSetter setMark);

    bool Swap() override;
    const char* ClassName() const override { return "DirtyUndo"; }

private:
    void* object_;
    ChangedMarkSetter setMark_;
};

// A String member of a model object: an owned copy of its text.
class StringUndo final : public UndoRecord<StringUndo> {
public:
    explicit StringUndo(String* target);
    StringUndo(StringUndo&&) noexcept = default;

    bool Swap() override;
    const char* ClassName() const override { return "StringUndo"; }
    // False when the copy could not be made whole.
    bool IsComplete() const override { return complete_; }

    const String& Copy() const { return copy_; }

private:
    String copy_;
    String* target_;
    bool complete_;
};
