// Whole-kind undo, recorded by the record layer: one field of every record of a kind.
//
// The records of the kind are walked in list order from its prototype, and the field is reached
// in each record through its accessor (a member pointer of the record's class, or a function
// of the record answering the field), never by its place inside the record. When recording,
// the open-project list's active project is saved first, so that Undo also brings back the
// project that was active. The core's records (core/whole_kind_undo.h) keep what they are
// handed and exchange it.
#pragma once

#include "core/string.h"
#include "core/undo_manager.h"
#include "core/whole_kind_undo.h"
#include "model/data_record.h"

#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

// The records of the prototype's kind in list order (at most 65535).
std::vector<DataRecord*> RecordsOfKind(DataRecord& prototype);
// When recording, saves the open-project list's active-project pointer; answers whether undo
// records.
bool RecordActiveProjectForWholeKind();

namespace whole_kind {

template <class Accessor>
struct MemberAccess {};

template <class Record, class Field>
struct MemberAccess<Field Record::*> {
    using RecordType = Record;
};

// The field the accessor reaches in the record.
template <class Accessor>
decltype(auto) Reach(const Accessor& fieldOf, DataRecord& record)
{
    if constexpr (std::is_member_object_pointer_v<Accessor>)
        return (static_cast<typename MemberAccess<Accessor>::RecordType&>(record).*fieldOf);
    else
        return fieldOf(record);
}

template <class Accessor>
using FieldType =
    std::remove_reference_t<decltype(Reach(std::declval<const Accessor&>(), std::declval<DataRecord&>()))>;

// The field of every record of the kind, in list order.
template <class Accessor>
std::vector<FieldType<Accessor>*> FieldsOfKind(DataRecord& prototype, const Accessor& fieldOf)
{
    std::vector<FieldType<Accessor>*> fields;
    for (DataRecord* record : RecordsOfKind(prototype))
        fields.push_back(&Reach(fieldOf, *record));
    return fields;
}

template <class Record, class Accessor>
void RecordFieldBytes(DataRecord& prototype, const Accessor& fieldOf)
{
    if (!RecordActiveProjectForWholeKind())
        return;
    const auto fields = FieldsOfKind(prototype, fieldOf);
    const std::vector<void*> places(fields.begin(), fields.end());
    RecordUndo<Record>(std::span<void* const>(places), uint16_t(sizeof(FieldType<Accessor>)));
}

}  // namespace whole_kind

// A field (2 or 4 bytes, as a rule) of every record: renumbering, outline levels.
template <class Accessor>
void RecordAllObjectsUndo(DataRecord& prototype, const Accessor& fieldOf)
{
    whole_kind::RecordFieldBytes<AllObjectsUndo>(prototype, fieldOf);
}

// The list link of every record, before a re-sort (with LSingleList::RecordEnds).
template <class Accessor>
void RecordListOrderUndo(DataRecord& prototype, const Accessor& fieldOf)
{
    whole_kind::RecordFieldBytes<ListOrderUndo>(prototype, fieldOf);
}

// A String field of every record.
template <class Accessor>
void RecordAllStringsUndo(DataRecord& prototype, const Accessor& fieldOf)
{
    static_assert(std::is_base_of_v<String, whole_kind::FieldType<Accessor>>, "the accessor must reach a String");
    if (!RecordActiveProjectForWholeKind())
        return;
    const auto fields = whole_kind::FieldsOfKind(prototype, fieldOf);
    const std::vector<String*> texts(fields.begin(), fields.end());
    RecordUndo<AllStringsUndo>(std::span<String* const>(texts));
}
