#include "core/whole_kind_undo.h"
#include "core/service_call.h"

#include "core/private_heaps.h"
#include "core/string.h"
#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "model/services/model_services.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

uint16_t CountRecords(DataRecord* prototype)
{
    const ModelServices& model = GetModelServices();
    if (!ServiceIsSet(model.firstRecord, "ModelServices.firstRecord") ||
        !ServiceIsSet(model.nextRecord, "ModelServices.nextRecord"))
        return 0;
    uint32_t count = 0;
    for (DataRecord* r = model.firstRecord(prototype); r && count < UINT16_MAX; r = model.nextRecord(r))
        ++count;
    return uint16_t(count);
}

template <class Visit>
void ForEachRecord(DataRecord* prototype, uint16_t limit, Visit visit)
{
    const ModelServices& model = GetModelServices();
    if (!ServiceIsSet(model.firstRecord, "ModelServices.firstRecord") ||
        !ServiceIsSet(model.nextRecord, "ModelServices.nextRecord"))
        return;
    uint16_t index = 0;
    for (DataRecord* r = model.firstRecord(prototype); r && index < limit; r = model.nextRecord(r))
        visit(r, index++);
}

const String* StringAt(DataRecord* record, uint16_t offset)
{
    return reinterpret_cast<const String*>(reinterpret_cast<unsigned char*>(record) + offset);
}

uint16_t LongestText(DataRecord* prototype, const void* fieldInPrototype)
{
    const auto offset = uint16_t(static_cast<const unsigned char*>(fieldInPrototype) -
                                 reinterpret_cast<const unsigned char*>(prototype));
    int16_t longest = 0;
    ForEachRecord(prototype, UINT16_MAX, [&](DataRecord* record, uint16_t) {
        longest = std::max(longest, StringAt(record, offset)->Length());
    });
    return uint16_t(longest);
}

void RecordActiveProject()
{
    if (Project** active = CallService(GetModelServices().activeProjectCell, "ModelServices.activeProjectCell",
                                       static_cast<Project**>(nullptr)))
        RecordUndo<DataUndo>(active, uint16_t(sizeof *active));
}

}  // namespace

// ---- BaseAllObjectsUndo ----

BaseAllObjectsUndo::BaseAllObjectsUndo(DataRecord* prototype, const void* fieldInPrototype, uint16_t fieldSize,
                                       uint16_t slotSize)
    : prototype_(prototype), fieldSize_(fieldSize), count_(CountRecords(prototype)),
      fieldOffset_(uint16_t(static_cast<const unsigned char*>(fieldInPrototype) -
                            reinterpret_cast<const unsigned char*>(prototype))),
      slotSize_(slotSize)
{
    if (count_ > 0)
        block_ = static_cast<unsigned char*>(GeneralHeap().Allocate(std::size_t(count_) * slotSize_));
}

BaseAllObjectsUndo::BaseAllObjectsUndo(BaseAllObjectsUndo&& other) noexcept
    : TUndo(std::move(other)), prototype_(other.prototype_), fieldSize_(other.fieldSize_), count_(other.count_),
      block_(std::exchange(other.block_, nullptr)), fieldOffset_(other.fieldOffset_), slotSize_(other.slotSize_)
{}

BaseAllObjectsUndo::~BaseAllObjectsUndo()
{
    if (block_)
        GeneralHeap().Release(block_);
}

unsigned char* BaseAllObjectsUndo::FieldOf(DataRecord* record) const
{
    return reinterpret_cast<unsigned char*>(record) + fieldOffset_;
}

// ---- AllObjectsUndo ----

AllObjectsUndo::AllObjectsUndo(DataRecord* prototype, const void* fieldInPrototype, uint16_t fieldSize)
    : UndoRecord(prototype, fieldInPrototype, fieldSize, fieldSize)
{
    if (!block_)
        return;
    ForEachRecord(prototype_, count_, [this](DataRecord* record, uint16_t index) {
        std::memcpy(Slot(index), FieldOf(record), fieldSize_);
    });
}

bool AllObjectsUndo::Swap()
{
    if (block_)
        ForEachRecord(prototype_, count_, [this](DataRecord* record, uint16_t index) {
            unsigned char* field = FieldOf(record);
            std::swap_ranges(field, field + fieldSize_, Slot(index));
        });
    return true;
}

// ---- ListOrderUndo ----

ListOrderUndo::ListOrderUndo(DataRecord* prototype, const void* fieldInPrototype, uint16_t fieldSize)
    : UndoRecord(prototype, fieldInPrototype, fieldSize, uint16_t(sizeof(DataRecord*) + fieldSize))
{
    if (!block_)
        return;
    ForEachRecord(prototype_, count_, [this](DataRecord* record, uint16_t index) {
        std::memcpy(Slot(index), &record, sizeof record);
        std::memcpy(Slot(index) + sizeof record, FieldOf(record), fieldSize_);
    });
}

bool ListOrderUndo::Swap()
{
    if (!block_)
        return true;
    for (uint16_t index = 0; index < count_; ++index) {
        DataRecord* record = nullptr;
        std::memcpy(&record, Slot(index), sizeof record);
        unsigned char* saved = Slot(index) + sizeof record;
        unsigned char* field = FieldOf(record);
        std::swap_ranges(field, field + fieldSize_, saved);
    }
    return true;
}

// ---- AllStringsUndo ----

AllStringsUndo::AllStringsUndo(DataRecord* prototype, const void* fieldInPrototype)
    : UndoRecord(prototype, fieldInPrototype, uint16_t(sizeof(String)),
                 uint16_t(LongestText(prototype, fieldInPrototype) + 1))
{
    if (!block_)
        return;
    ForEachRecord(prototype_, count_, [this](DataRecord* record, uint16_t index) {
        const String* text = StringAt(record, fieldOffset_);
        std::memcpy(Slot(index), text->Text(), std::size_t(text->Length()) + 1);
    });
}

const char* AllStringsUndo::SavedText(uint16_t index) const
{
    return block_ && index < count_ ? reinterpret_cast<const char*>(Slot(index)) : "";
}

bool AllStringsUndo::Swap()
{
    if (!block_)
        return false;
    RecordUndo<AllStringsUndo>(prototype_, reinterpret_cast<unsigned char*>(prototype_) + fieldOffset_);
    ForEachRecord(prototype_, count_, [this](DataRecord* record, uint16_t index) {
        auto* text = reinterpret_cast<String*>(reinterpret_cast<unsigned char*>(record) + fieldOffset_);
        *text = reinterpret_cast<const char*>(Slot(index));
    });
    return false;
}

void RecordAllObjectsUndo(DataRecord* prototype, const void* fieldInPrototype, uint16_t fieldSize)
{
    if (!UndoIsRecording())
        return;
    RecordActiveProject();
    RecordUndo<AllObjectsUndo>(prototype, fieldInPrototype, fieldSize);
}

void RecordListOrderUndo(DataRecord* prototype, const void* fieldInPrototype, uint16_t fieldSize)
{
    if (!UndoIsRecording())
        return;
    RecordActiveProject();
    RecordUndo<ListOrderUndo>(prototype, fieldInPrototype, fieldSize);
}

void RecordAllStringsUndo(DataRecord* prototype, const void* fieldInPrototype)
{
    if (!UndoIsRecording())
        return;
    RecordActiveProject();
    RecordUndo<AllStringsUndo>(prototype, fieldInPrototype);
}
