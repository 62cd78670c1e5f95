// The basic undo records: the group separator, field edits by text, raw bytes and changed
// marks. List records are in list_undo.h, whole-kind records in whole_kind_undo.h.
#pragma once

#include "core/string.h"
#include "core/undo_record.h"

#include <cstddef>
#include <cstdint>

class DataRecord;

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

// A changed mark, set again on Undo and on Redo alike.
class DirtyUndo final : public UndoRecord<DirtyUndo> {
public:
    enum Kind : uint16_t {
        kTaskNeedsSchedule = 0,
        kProjectNeedsSchedule = 1,
        kProjectNeedsFullRecalculation = 2,
        kProjectBaselineRangeStale = 3,
    };

    explicit DirtyUndo(void* object, uint16_t kind = kTaskNeedsSchedule);

    bool Swap() override;
    const char* ClassName() const override { return "DirtyUndo"; }

    uint16_t Kind() const { return kind_; }

private:
    uint16_t kind_;
    void* object_;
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

// The edit of one field as text: the field's text at the time of recording.
class PutUndo final : public UndoRecord<PutUndo> {
public:
    static constexpr std::size_t kTextChars = 256;

    PutUndo(DataRecord* record, uint16_t fieldId);
    PutUndo(PutUndo&& other) noexcept;

    bool Swap() override;
    bool IsPut() const override { return true; }
    const char* ClassName() const override { return "PutUndo"; }

    const char* Text() const { return text_; }

private:
    DataRecord* record_;
    uint16_t fieldId_;
    char text_[kTextChars + 1];
};

// Opens the group of an edit of one field ("Edit <field name>", the kind's refresh code or 9)
// and records the field's present text.
void RecordFieldEdit(DataRecord* record, uint16_t fieldId);
