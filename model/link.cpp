#include "model/link.h"

#include "model/prototypes.h"
#include "core/owned_object.h"
#include "model/task.h"

#include <cstdio>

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

const char* RelationCode(int16_t type)
{
    switch (type) {
    case StartToStart: return "SS";
    case FinishToFinish: return "FF";
    default: return "FS";
    }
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
        FieldDescriptorSpec spec;
        spec.fieldId = uint16_t(i);
        spec.type = types[i];
        spec.columnWidth = 72;
        spec.charWidth = 10;
        if (i == 0)
            spec.valueHandler = PredecessorNumber;
        if (i == 1)
            spec.valueHandler = PredecessorName;
        if (i == 2)
            spec.valueHandler = RelationText;
        if (i == 6)
            spec.valueHandler = NumberAndRelation;
        if (i == 4) {
            spec.valueHandler = CalendarFieldValue;
            spec.setHandler = CalendarFieldSet;
            spec.resetHandler = CalendarFieldReset;
            spec.choiceHandler = CalendarFieldChoices;
        }
        if (i == 0 || i == 1 || i == 2 || i == 6)
            spec.flags = FieldFlag::ReadOnly;
        linkFieldTable.Set(i, FieldDescriptor(spec));
    }
    templatePrototype.BuildFieldOffsetTable(linkLocators);
}
