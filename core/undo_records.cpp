#include "core/undo_records.h"
#include "core/service_call.h"

#include "core/change_codes.h"
#include "core/private_heaps.h"
#include "core/res_message.h"
#include "core/undo_manager.h"
#include "model/services/model_services.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

void CopyText(char* to, std::size_t chars, const char* from) { std::snprintf(to, chars + 1, "%s", from ? from : ""); }

void AdvanceGroupSerial()
{
    if (UndoManager* manager = UndoManager::Instance())
        manager->NextGroupSerial();
}

}  // namespace

// ---- SeparatorUndo ----

SeparatorUndo::SeparatorUndo(const char* name, int16_t changeCode) : changeCode_(changeCode)
{
    CopyText(name_, kNameChars, name);
    AdvanceGroupSerial();
}

SeparatorUndo::SeparatorUndo(uint16_t nameId, int16_t changeCode) : changeCode_(changeCode)
{
    LoadResString(nameId, name_, int16_t(sizeof name_));
    AdvanceGroupSerial();
}

SeparatorUndo::SeparatorUndo(SeparatorUndo&& other) noexcept
    : UndoRecord(std::move(other)), changeCode_(other.changeCode_)
{
    std::memcpy(name_, other.name_, sizeof name_);
}

// ---- DataUndo ----

DataUndo::DataUndo(void* address, uint16_t size) : address_(static_cast<unsigned char*>(address)), size_(size)
{
    unsigned char* saved = inline_;
    if (size_ > kInlineBytes) {
        block_ = static_cast<unsigned char*>(GeneralHeap().Allocate(size_));
        saved = block_;
    }
    if (saved)
        std::memcpy(saved, address_, size_);
}

DataUndo::DataUndo(DataUndo&& other) noexcept
    : UndoRecord(std::move(other)), address_(other.address_), size_(other.size_),
      block_(std::exchange(other.block_, nullptr))
{
    std::memcpy(inline_, other.inline_, sizeof inline_);
}

DataUndo::~DataUndo()
{
    if (block_)
        GeneralHeap().Release(block_);
}

bool DataUndo::Swap()
{
    unsigned char* saved = SavedInline() ? inline_ : block_;
    if (saved)
        std::swap_ranges(saved, saved + size_, address_);
    return true;
}

// ---- DirtyUndo ----

DirtyUndo::DirtyUndo(void* object, uint16_t kind) : kind_(kind), object_(object) {}

bool DirtyUndo::Swap()
{
    const ModelServices& model = GetModelServices();
    switch (kind_) {
    case kTaskNeedsSchedule:
        CallService(model.markTaskNeedsSchedule, "ModelServices.markTaskNeedsSchedule", static_cast<Task*>(object_));
        break;
    case kProjectNeedsSchedule:
    case kProjectNeedsFullRecalculation:
        CallService(model.markProjectNeedsSchedule, "ModelServices.markProjectNeedsSchedule",
                    static_cast<Project*>(object_), kind_ == kProjectNeedsFullRecalculation);
        break;
    case kProjectBaselineRangeStale:
        CallService(model.markProjectBaselineRangeStale, "ModelServices.markProjectBaselineRangeStale",
                    static_cast<Project*>(object_));
        break;
    default:
        break;
    }
    return true;
}

// ---- StringUndo ----

StringUndo::StringUndo(String* target) : copy_(*target), target_(target), complete_(copy_.Length() == target->Length())
{}

bool StringUndo::Swap()
{
    String previous(*target_);
    *target_ = copy_;
    copy_ = previous;
    return true;
}

// ---- PutUndo ----

PutUndo::PutUndo(DataRecord* record, uint16_t fieldId) : record_(record), fieldId_(fieldId)
{
    text_[0] = '\0';
    CallService(GetModelServices().fieldText, "ModelServices.fieldText", record_, fieldId_, text_,
                int16_t(sizeof text_));
}

PutUndo::PutUndo(PutUndo&& other) noexcept
    : UndoRecord(std::move(other)), record_(other.record_), fieldId_(other.fieldId_)
{
    std::memcpy(text_, other.text_, sizeof text_);
}

bool PutUndo::Swap()
{
    const ModelServices& model = GetModelServices();
    if ((CallService(model.fieldFlags, "ModelServices.fieldFlags", uint16_t(0), record_, fieldId_) & 1) != 0)
        return true;
    if (!ServiceIsSet(model.fieldText, "ModelServices.fieldText") ||
        !ServiceIsSet(model.setFieldText, "ModelServices.setFieldText"))
        return true;
    char current[kTextChars + 1] = {};
    model.fieldText(record_, fieldId_, current, int16_t(sizeof current));
    // Putting the text back is part of Undo or Redo itself: it records nothing.
    UndoManager* manager = UndoManager::Instance();
    const bool wasSuspended = manager && manager->IsSuspended();
    if (manager)
        manager->Suspend();
    model.setFieldText(record_, fieldId_, text_, kPutModeUndo);
    if (manager && !wasSuspended)
        manager->Resume();
    std::memcpy(text_, current, sizeof text_);
    return true;
}

void RecordFieldEdit(DataRecord* record, uint16_t fieldId)
{
    UndoManager* manager = UndoManager::Instance();
    if (!manager)
        return;
    const ModelServices& model = GetModelServices();
    char edit[32];
    LoadResString(undo_group_names::kEditField, edit, int16_t(sizeof edit));
    const char* fieldName = CallService(model.fieldName, "ModelServices.fieldName", "", record, fieldId);
    char name[SeparatorUndo::kNameChars + 1];
    std::snprintf(name, sizeof name, "%s %s", edit, fieldName ? fieldName : "");
    int16_t code = CallService(model.refreshCode, "ModelServices.refreshCode", int16_t(0), record);
    if (code == 0)
        code = change_codes::kTaskDataChanged;
    if (manager->OpenGroup(name, code))
        RecordUndo<PutUndo>(record, fieldId);
}
