#include "model/link.h"

#include "model/prototypes.h"
#include "calendar/calendar.h"
#include "model/project_file_record.h"
#include "model/record_stream.h"
#include "core/res_message.h"
#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "core/owned_object.h"
#include "model/task.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

FieldTable linkFieldTable;
FieldLocatorTable linkLocators;

void* LocateText(DataRecord& record) { return &static_cast<Link&>(record).text; }

void* LocateLag(DataRecord& record) { return &static_cast<Link&>(record).lag; }

// The predecessor's number and name as the link shows them.
void* PredecessorNumber(DataRecord& record)
{
    static int16_t number;
    const Task* predecessor = static_cast<Link&>(record).predecessor;
    if (!predecessor)
        return BlankValue;
    number = predecessor->taskNumber;
    return &number;
}

void* PredecessorName(DataRecord& record)
{
    const Task* predecessor = static_cast<Link&>(record).predecessor;
    if (!predecessor)
        return BlankValue;
    return const_cast<RecordString*>(&predecessor->taskName);
}

// The relation texts, loaded once with the field table; "SF" is loaded with them but no link
// has a start-to-finish type.
struct RelationTexts {
    char fs[3] = "FS";
    char ss[3] = "SS";
    char ff[3] = "FF";
    char sf[3] = "SF";
};

RelationTexts relationTexts;

const char* RelationCode(int16_t type)
{
    switch (type) {
    case StartToStart: return relationTexts.ss;
    case FinishToFinish: return relationTexts.ff;
    default: return relationTexts.fs;
    }
}

// The relation a typed text names: 0 FS (also for the empty text), 1 SS, 2 FF, -1 none.
int16_t RelationOfText(const char* typed)
{
    char text[16];
    const char* from = typed ? typed : "";
    while (*from == ' ' || *from == '\t')
        ++from;
    std::size_t length = std::strlen(from);
    while (length > 0 && (from[length - 1] == ' ' || from[length - 1] == '\t'))
        --length;
    if (length >= sizeof text)
        return -1;
    std::memcpy(text, from, length);
    text[length] = '\0';
    if (length == 0 || strcasecmp(text, relationTexts.fs) == 0)
        return FinishToStart;
    if (strcasecmp(text, relationTexts.ss) == 0)
        return StartToStart;
    if (strcasecmp(text, relationTexts.ff) == 0)
        return FinishToFinish;
    return -1;
}

constexpr uint16_t kBadRelationMessage = 140;

uint16_t RelationSet(DataRecord& record, const void* value)
{
    const int16_t type = RelationOfText(static_cast<const char*>(value));
    if (type < 0)
        return kBadRelationMessage;
    Link& link = static_cast<Link&>(record);
    if (link.type != type) {
        RecordUndo<DataUndo>(&link.type, uint16_t(sizeof link.type));
        link.type = type;
    }
    return 0;
}

void RelationReset(DataRecord& record)
{
    Link& link = static_cast<Link&>(record);
    if (link.type != FinishToStart) {
        RecordUndo<DataUndo>(&link.type, uint16_t(sizeof link.type));
        link.type = FinishToStart;
    }
}

void RelationChoices(DataRecord&, FieldChoiceList& list)
{
    list.Clear();
    list.AddString(relationTexts.fs);
    list.AddString(relationTexts.ff);
    list.AddString(relationTexts.ss);
}

// A link without a calendar of its own measures its lag on the predecessor's calendar, and
// shows that one.
void* LinkCalendarValue(DataRecord& record)
{
    static char name[Calendar::NameCapacity + 1];
    const Calendar* calendar = static_cast<Link&>(record).RecordCalendar();
    std::snprintf(name, sizeof name, "%s", calendar ? calendar->Name() : " ");
    return name;
}

void LoadRelationText(uint16_t id, char* buffer)
{
    char loaded[16] = "";
    LoadResString(id, loaded, int16_t(sizeof loaded));
    if (loaded[0])
        std::snprintf(buffer, 3, "%.2s", loaded);
}

void* RelationText(DataRecord& record)
{
    static char text[4];
    std::snprintf(text, sizeof text, "%s", RelationCode(static_cast<Link&>(record).type));
    return text;
}

// The predecessor's number, followed by the relation when it is not finish-to-start.
void* NumberAndRelation(DataRecord& record)
{
    static char text[16];
    const Link& link = static_cast<Link&>(record);
    if (!link.predecessor)
        return BlankValue;
    std::snprintf(text, sizeof text, "%d%s", int(link.predecessor->taskNumber),
                  link.type == FinishToStart ? "" : RelationCode(link.type));
    return text;
}

}  // namespace

const FieldDescriptor& Link::BuiltInDescriptor(int16_t index) const { return linkFieldTable.At(index); }
DataRecord* Link::TemplatePrototype() const { return GetPrototypes().linkTemplate; }
DataRecord* Link::DefaultPrototype() const { return GetPrototypes().linkDefault; }

Calendar* Link::RecordCalendar()
{
    if (calendar)
        return calendar;
    if (predecessor)
        return predecessor->EffectiveCalendar();
    return DefaultCalendarCell();
}

const FieldLocatorTable& Link::FieldOffsetTable() const { return linkLocators; }

FieldLocator Link::FieldOffset(int16_t index) const
{
    switch (index) {
    case 3: return LocateLag;
    case 5: return LocateText;
    default: return nullptr;
    }
}

void InsertLink(Task& successor, Link* link)
{
    successor.predecessors.Append(&link->node, link, kOwnsLink);
    successor.MarkChanged();
}

void ClearLinks(Task& successor, bool markProject)
{
    if (!successor.predecessors.Head())
        return;
    while (SingleListNode* node = successor.predecessors.Head())
        successor.predecessors.Remove(node, nullptr, Link::FromNode(node), kOwnsLink);
    if (markProject)
        successor.MarkChanged();
}

bool RemoveLinkTo(Task& successor, const Task& predecessor)
{
    SingleListNode* before = nullptr;
    for (SingleListNode* node = successor.predecessors.Head(); node; before = node, node = node->next) {
        Link* link = Link::FromNode(node);
        if (link->predecessor == &predecessor) {
            successor.predecessors.Remove(node, before, link, kOwnsLink);
            successor.MarkChanged();
            return true;
        }
    }
    return false;
}

void BuildLinkFieldTable(Link& templatePrototype)
{
    // "Pred#", "Predecessor Name", "Relation", "Lead/Lag", "Calendar", "Text", "Pred#,Relation".
    linkFieldTable = FieldTable(Link::kFieldCount);
    const int16_t types[Link::kFieldCount] = {Integer, LongText, Text, Duration, Text, LongText, Text};
    for (int16_t i = 0; i < Link::kFieldCount; ++i) {
        FieldDescriptorSpec descriptorSpec;
        descriptorSpec.fieldId = uint16_t(i);
        descriptorSpec.type = types[i];
        descriptorSpec.columnWidth = 72;
        descriptorSpec.charWidth = 10;
        if (i == 0)
            descriptorSpec.valueHandler = PredecessorNumber;
        if (i == 1)
            descriptorSpec.valueHandler = PredecessorName;
        if (i == 2)
            descriptorSpec.valueHandler = RelationText;
        if (i == 6)
            descriptorSpec.valueHandler = NumberAndRelation;
        if (i == 4) {
            descriptorSpec.valueHandler = LinkCalendarValue;
            descriptorSpec.setHandler = CalendarFieldSet;
            descriptorSpec.resetHandler = CalendarFieldReset;
            descriptorSpec.choiceHandler = CalendarFieldChoices;
        }
        if (i == 2) {
            descriptorSpec.setHandler = RelationSet;
            descriptorSpec.resetHandler = RelationReset;
            descriptorSpec.choiceHandler = RelationChoices;
        }
        // The reference fields show the predecessor; the predecessor panes choose it.
        if (i == 0 || i == 1 || i == 6)
            descriptorSpec.flags = FieldFlag::ReadOnly;
        if (i != 5)
            descriptorSpec.flags |= FieldFlag::RescheduleAfterEdit;
        linkFieldTable.Set(i, FieldDescriptor(descriptorSpec));
    }
    templatePrototype.BuildFieldOffsetTable(linkLocators);
    Link::LoadRelationTexts();
}

void Link::LoadRelationTexts()
{
    LoadRelationText(328, relationTexts.fs);
    LoadRelationText(326, relationTexts.ss);
    LoadRelationText(327, relationTexts.ff);
    LoadRelationText(329, relationTexts.sf);
}

void RemoveLink(Task& successor, Link* link)
{
    SingleListNode* before = nullptr;
    for (SingleListNode* node = successor.predecessors.Head(); node; before = node, node = node->next) {
        if (Link::FromNode(node) == link) {
            successor.predecessors.Remove(node, before, link, kOwnsLink);
            successor.MarkChanged();
            return;
        }
    }
}

void ClearLinksQuietly(Task& successor)
{
    while (SingleListNode* node = successor.predecessors.Head())
        successor.predecessors.Remove(node, nullptr, Link::FromNode(node), kOwnsLink);
}

Link* FindLinkTo(const Task& successor, const Task& predecessor)
{
    for (Link* link = successor.FirstPredecessor(); link; link = link->NextLink()) {
        if (link->predecessor == &predecessor)
            return link;
    }
    return nullptr;
}

bool HasLinkTo(const Task& successor, const Task& predecessor) { return FindLinkTo(successor, predecessor) != nullptr; }

Link* LinkAt(const Task& successor, int32_t n)
{
    if (n < 0)
        return nullptr;
    Link* link = successor.FirstPredecessor();
    while (link && n-- > 0)
        link = link->NextLink();
    return link;
}

DateTime Link::ApplyLag(DateTime from)
{
    const Calendar* cal = RecordCalendar();
    if (!cal || lag == 0)
        return from;
    if (lag > 0)
        return cal->AddWorkingMinutes(from, lag, false);
    return cal->SubtractWorkingMinutes(from, lag, false);
}

namespace {

constexpr std::size_t kLinkBlockBytes = 7;
constexpr uint16_t kMaxLinkCalendarNameChars = 40;

}  // namespace

uint16_t Link::WriteRecord(RecordWriter& writer) const
{
    uint8_t block[kLinkBlockBytes] = {};
    BlockWriter w(block, sizeof block);
    w.Put32(lag);
    w.Put16(type);
    w.Put8(flags);
    if (!writer.WriteExact(block, sizeof block))
        return RecordError::BadRecord;
    RecordString calendarName;
    if (calendar)
        calendarName = calendar->Name();
    if (const uint16_t result = writer.WriteString(calendarName))
        return result;
    if (const uint16_t result = writer.WriteString(text))
        return result;
    uint8_t number[2] = {};
    BlockWriter n(number, sizeof number);
    n.Put16(predecessor ? predecessor->fileOrdinal : int16_t(-1));
    if (!writer.WriteExact(number, sizeof number))
        return RecordError::BadRecord;
    return 0;
}

uint16_t Link::ReadRecord(RecordReader& reader)
{
    uint8_t block[kLinkBlockBytes];
    if (!reader.ReadExact(block, sizeof block))
        return RecordError::BadRecord;
    BlockReader r(block, sizeof block);
    const int32_t readLag = r.Get32();
    const int16_t readType = r.Get16();
    const uint8_t readFlags = r.Get8();
    RecordString calendarName;
    if (const uint16_t result = reader.ReadString(calendarName, kMaxLinkCalendarNameChars))
        return result;
    RecordString readText;
    if (const uint16_t result = reader.ReadString(readText))
        return result;
    uint8_t number[2];
    if (!reader.ReadExact(number, sizeof number))
        return RecordError::BadRecord;
    if (readType < FinishToStart || readType > FinishToFinish)
        return RecordError::BadRecord;
    Calendar* readCalendar = nullptr;
    if (const uint16_t result = ResolveCalendarName(calendarName, readCalendar))
        return result;
    BlockReader nr(number, sizeof number);
    lag = readLag;
    type = readType;
    flags = readFlags;
    calendar = readCalendar;
    text = readText;
    predecessorNumber = nr.Get16();
    predecessor = nullptr;
    return 0;
}

bool Link::ResolvePredecessor(Task* const* tasks, int32_t count)
{
    if (predecessorNumber < 0 || predecessorNumber >= count) {
        predecessor = nullptr;
        return true;
    }
    predecessor = tasks[predecessorNumber];
    predecessorNumber = -1;
    return false;
}
