#include "model/link.h"

#include "model/link_fields.h"
#include "model/prototypes.h"
#include "calendar/calendar.h"
#include "model/field_table_rows.h"
#include "model/project_file_record.h"
#include "model/record_stream.h"
#include "core/res_message.h"
#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "core/owned_object.h"
#include "model/project.h"
#include "model/task.h"
#include "model/undo_store.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <unordered_map>
#include <utility>

namespace {

FieldTable linkFieldTable;
FieldLocatorTable linkLocators;

void* LocateText(DataRecord& record) { return &static_cast<Link&>(record).text; }

void* LocateLag(DataRecord& record) { return &static_cast<Link&>(record).lag; }

// The predecessor as the reference fields Pred# and Predecessor Name hold it: they show its
// Task# and its Task Name.
FieldValue PredecessorValue(DataRecord& record)
{
    Task* predecessor = static_cast<Link&>(record).predecessor;
    if (!predecessor)
        return FieldValue::At(BlankValue);
    return FieldValue::Of(static_cast<DataRecord*>(predecessor));
}

constexpr uint16_t kTaskNotFoundMessage = 129;
constexpr uint16_t kCircularLinkMessage = 136;
// "This value must be unique.": a task is a predecessor of a successor at most once.
constexpr uint16_t kAlreadyPredecessorMessage = 1740;

Task* NamedTask(const void* value)
{
    DataRecord* named = nullptr;
    std::memcpy(&named, value, sizeof named);
    return dynamic_cast<Task*>(named);
}

// Whether the task's predecessor list holds the link.
bool ListHolds(const Task& successor, const Link& link)
{
    for (const Link* each = successor.FirstPredecessor(); each; each = each->NextLink()) {
        if (each == &link)
            return true;
    }
    return false;
}

// The task whose predecessor list holds the link, when it is a task of the predecessor's
// project: the link's own successor, which its list is asked to confirm.
Task* SuccessorOf(const Link& link)
{
    const Project* project = link.predecessor ? link.predecessor->project : nullptr;
    Task* successor = link.successor;
    if (!project || !successor || successor->project != project)
        return nullptr;
    return ListHolds(*successor, link) ? successor : nullptr;
}

// Whether the named task may become the link's predecessor: 0, or the message that refuses
// it. The link's own predecessor is always accepted (nothing changes then).
Result CheckNewPredecessor(const Link& link, const Task* named)
{
    if (!named)
        return kTaskNotFoundMessage;
    if (named == link.predecessor)
        return 0;
    const Task* successor = SuccessorOf(link);
    if (!successor || named->project != successor->project)
        return kTaskNotFoundMessage;
    if (HasLinkTo(*successor, *named))
        return kAlreadyPredecessorMessage;
    if (named == successor || successor->project->WouldLoop(named, successor) != LinkResult::Linked)
        return kCircularLinkMessage;
    return 0;
}

// Makes the named task the link's predecessor, with undo: the task-number list is put in
// order for the new link first, then the predecessor is stored and the project marked.
void ChangePredecessor(Link& link, Task* named)
{
    if (!named || named == link.predecessor || CheckNewPredecessor(link, named) != 0)
        return;
    Task* successor = SuccessorOf(link);
    Project* project = successor ? successor->project : nullptr;
    if (!project || project->CheckLinkOrder(named, successor) != LinkResult::Linked)
        return;
    SetLinkPredecessor(link, named);
    project->NoteScheduleChange();
}

// A prototype link takes no predecessor from its fields: the entries of a task's predecessor
// lists place the task a piece names on the template link themselves.
Result PredecessorSet(DataRecord& record, const void* value)
{
    Link& link = static_cast<Link&>(record);
    if (link.IsPrototype())
        return 0;
    return CheckNewPredecessor(link, NamedTask(value));
}

const void* PredecessorStore(DataRecord& record, const void* value)
{
    Link& link = static_cast<Link&>(record);
    if (!link.IsPrototype())
        ChangePredecessor(link, NamedTask(value));
    return nullptr;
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
    case StartToStart:
        return relationTexts.ss;
    case FinishToFinish:
        return relationTexts.ff;
    default:
        return relationTexts.fs;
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

Result RelationSet(DataRecord& record, const void* value)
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
FieldValue LinkCalendarValue(DataRecord& record)
{
    const Calendar* calendar = static_cast<Link&>(record).RecordCalendar();
    return FieldValue::Text(calendar ? calendar->Name() : " ");
}

void LoadRelationText(uint16_t id, char* buffer)
{
    char loaded[16] = "";
    LoadResString(id, loaded, int16_t(sizeof loaded));
    if (loaded[0])
        std::snprintf(buffer, 3, "%.2s", loaded);
}

FieldValue RelationText(DataRecord& record) { return FieldValue::Text(RelationCode(static_cast<Link&>(record).type)); }

// "Pred#,Relation" is the pair of the link's own Pred# and Relation: its value is the link
// (none without a predecessor), and it is typed and shown as the two fields ("12 SS").
FieldValue LinkItself(DataRecord& record)
{
    Link& link = static_cast<Link&>(record);
    return FieldValue::Of(link.predecessor ? static_cast<DataRecord*>(&link) : nullptr);
}

}  // namespace

void ShortLinkText(const Link& link, char* out)
{
    out[0] = '\0';
    if (!link.predecessor)
        return;
    // The number as "%d" writes it, then the relation's code (at most two letters).
    char* end = std::to_chars(out, out + kFieldTextChars, int(link.predecessor->taskNumber)).ptr;
    if (link.type != FinishToStart)
        for (const char* code = RelationCode(link.type); *code; ++code)
            *end++ = *code;
    *end = '\0';
}

Link::Link() : predecessor(GetPrototypes().taskTemplate) { node.link = this; }

const FieldDescriptor& Link::BuiltInDescriptor(int16_t index) const { return linkFieldTable.At(index); }

const FieldTable* Link::BuiltInFieldTable() const { return &linkFieldTable; }
DataRecord* Link::TemplatePrototype() const { return GetPrototypes().linkTemplate; }
DataRecord* Link::DefaultPrototype() const { return GetPrototypes().linkDefault; }

int16_t* Link::DurationUnitCell() { return predecessor ? predecessor->DurationUnitCell() : &durationUnit; }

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
    case 3:
        return LocateLag;
    case 5:
        return LocateText;
    default:
        return nullptr;
    }
}

Result Link::SetFieldText(int16_t index, const char* text, FieldTextMode mode)
{
    const int32_t lagBefore = lag;
    const int16_t typeBefore = type;
    const Calendar* calendarBefore = calendar;
    const Task* predecessorBefore = predecessor;
    const uint16_t result = DataRecord::SetFieldText(index, text, mode);
    if (predecessor != predecessorBefore)
        NoteNetworkChange(successor);
    if (lag != lagBefore || type != typeBefore || calendar != calendarBefore || predecessor != predecessorBefore)
        MarkChanged();
    return result;
}

void Link::MarkChanged()
{
    if (successor)
        successor->MarkChanged();
}

void NoteNetworkChange(const Task* successor)
{
    if (successor && successor->project) {
        ++successor->project->linkSerial;
        successor->project->NoteLinksChanged(*successor);
    }
}

// ---- The chains of successor links ----

namespace {

void JoinSuccessorChain(Link& link)
{
    if (link.successorLinkCell || !link.predecessor)
        return;
    Link*& head = link.predecessor->successorLinks.first;
    link.nextSuccessorLink = head;
    if (head)
        head->successorLinkCell = &link.nextSuccessorLink;
    head = &link;
    link.successorLinkCell = &head;
}

void LeaveSuccessorChain(Link& link)
{
    if (!link.successorLinkCell)
        return;
    *link.successorLinkCell = link.nextSuccessorLink;
    if (link.nextSuccessorLink)
        link.nextSuccessorLink->successorLinkCell = link.successorLinkCell;
    link.nextSuccessorLink = nullptr;
    link.successorLinkCell = nullptr;
}

// A link put into its predecessor's chain or taken out of it; Undo and Redo make the other
// change. Recorded next to the record of the predecessor list's own change: a removal leaves
// the chain before the list (whose record may free the link at once), an insertion joins it
// after, so that Undo and Redo, which swap the two in turn, never leave a freed link chained.
class SuccessorChainUndo final : public UndoRecord<SuccessorChainUndo> {
public:
    SuccessorChainUndo(Link* link, bool joined) : link_(link), joined_(joined) {}
    SuccessorChainUndo(SuccessorChainUndo&&) noexcept = default;

    bool Swap() override
    {
        if (joined_)
            LeaveSuccessorChain(*link_);
        else
            JoinSuccessorChain(*link_);
        joined_ = !joined_;
        return true;
    }
    const char* ClassName() const override { return "SuccessorChainUndo"; }

private:
    Link* link_;
    bool joined_;
};

// A link's predecessor changed; Undo and Redo put the other one back and move the link to
// that one's chain when it stands in one.
class LinkPredecessorUndo final : public UndoRecord<LinkPredecessorUndo> {
public:
    LinkPredecessorUndo(Link* link, Task* saved) : link_(link), saved_(saved) {}
    LinkPredecessorUndo(LinkPredecessorUndo&&) noexcept = default;

    bool Swap() override
    {
        const bool chained = link_->successorLinkCell != nullptr;
        LeaveSuccessorChain(*link_);
        std::swap(link_->predecessor, saved_);
        if (chained)
            JoinSuccessorChain(*link_);
        return true;
    }
    const char* ClassName() const override { return "LinkPredecessorUndo"; }

private:
    Link* link_;
    Task* saved_;
};

void JoinWithUndo(Link& link)
{
    if (link.successorLinkCell || !link.predecessor)
        return;
    JoinSuccessorChain(link);
    RecordUndo<SuccessorChainUndo>(&link, true);
}

void LeaveWithUndo(Link& link)
{
    if (!link.successorLinkCell)
        return;
    LeaveSuccessorChain(link);
    RecordUndo<SuccessorChainUndo>(&link, false);
}

// Takes one link out of a predecessor list (its chain first), with undo.
void TakeOut(Task& successor, SingleListNode* node, SingleListNode* before)
{
    Link* link = Link::FromNode(node);
    LeaveWithUndo(*link);
    successor.predecessors.Remove(node, before, link, DeleteAs<Link>);
}

}  // namespace

SuccessorLinks::~SuccessorLinks()
{
    while (Link* link = first) {
        first = link->nextSuccessorLink;
        link->nextSuccessorLink = nullptr;
        link->successorLinkCell = nullptr;
    }
}

Link::~Link() { LeaveSuccessorChain(*this); }

Link* FirstSuccessorLink(const Task& predecessor) { return predecessor.successorLinks.first; }

void SetLinkPredecessor(Link& link, Task* predecessor)
{
    if (link.predecessor == predecessor)
        return;
    const bool chained = link.successorLinkCell != nullptr;
    LeaveSuccessorChain(link);
    RecordUndo<LinkPredecessorUndo>(&link, link.predecessor);
    link.predecessor = predecessor;
    if (chained)
        JoinSuccessorChain(link);
}

void InsertLink(Task& successor, Link* link)
{
    NoteNetworkChange(&successor);
    link->successor = &successor;
    successor.predecessors.Append(&link->node, link, DeleteAs<Link>);
    JoinWithUndo(*link);
    successor.MarkChanged();
}

void ClearLinks(Task& successor, bool markProject)
{
    if (!successor.predecessors.Head())
        return;
    NoteNetworkChange(&successor);
    while (SingleListNode* node = successor.predecessors.Head())
        TakeOut(successor, node, nullptr);
    if (markProject)
        successor.MarkChanged();
}

bool RemoveLinkTo(Task& successor, const Task& predecessor)
{
    SingleListNode* before = nullptr;
    for (SingleListNode* node = successor.predecessors.Head(); node; before = node, node = node->next) {
        Link* link = Link::FromNode(node);
        if (link->predecessor == &predecessor) {
            NoteNetworkChange(&successor);
            TakeOut(successor, node, before);
            successor.MarkChanged();
            return true;
        }
    }
    return false;
}

namespace {

// (String 726 "Pred ID" is not used.)
// One field per row, in index order: type, flags, second flag word, column width,
// characters, alignment, then the name, the referenced fields and the handlers.
constexpr NamedFieldRow kLinkRows[] = {
    {LinkField::Predecessor,
     {RecordRef,
      4104,
      1,
      56,
      6,
      2,
      {.nameId = 725, .value = PredecessorValue, .set = PredecessorSet, .store = PredecessorStore}}},
    {LinkField::PredecessorName,
     {RecordRef,
      4104,
      129,
      184,
      30,
      0,
      {.nameId = 727, .value = PredecessorValue, .set = PredecessorSet, .refField = 4, .store = PredecessorStore}}},
    {LinkField::Relation,
     {Text,
      4096,
      0,
      80,
      5,
      0,
      {.nameId = 728, .value = RelationText, .set = RelationSet, .reset = RelationReset, .choice = RelationChoices}}},
    {LinkField::Lag, {Duration, 4096, 4, 80, 8, 2, {.nameId = 729}}},
    {LinkField::Calendar,
     {Text,
      4096,
      0,
      72,
      34,
      0,
      {.nameId = 730,
       .value = LinkCalendarValue,
       .set = CalendarFieldSet,
       .reset = CalendarFieldReset,
       .choice = CalendarFieldChoices}}},
    {LinkField::Text, {LongText, 0, 128, 136, 15, 4, {.nameId = 731}}},
    {LinkField::PredecessorAndRelation,
     {RecordPair,
      4096,
      3,
      80,
      15,
      4,
      {.nameId = 732, .value = LinkItself, .refField = LinkField::Predecessor, .refField2 = LinkField::Relation}}},
};
static_assert(RowsInIndexOrder(kLinkRows, Link::kFieldCount), "the link rows stand in field index order");
constexpr auto kRows = PlainRows(kLinkRows);

constexpr uint16_t kLongNameOffset = 500;

}  // namespace

void BuildLinkFieldTable(Link& templatePrototype)
{
    linkFieldTable = BuildFieldTable(kRows, FieldTableNaming::ByRow(kLongNameOffset));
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

namespace {

// Removes the link from the list with undo and marks the successor; false when the list does
// not hold it. The link may be freed on return.
bool RemoveFromList(Task& successor, Link* link)
{
    SingleListNode* before = nullptr;
    for (SingleListNode* node = successor.predecessors.Head(); node; before = node, node = node->next) {
        if (Link::FromNode(node) == link) {
            NoteNetworkChange(&successor);
            TakeOut(successor, node, before);
            successor.MarkChanged();
            return true;
        }
    }
    return false;
}

}  // namespace

void RemoveLink(Task& successor, Link* link) { (void)RemoveFromList(successor, link); }

void ClearLinksQuietly(Task& successor)
{
    if (successor.predecessors.Head())
        NoteNetworkChange(&successor);
    while (SingleListNode* node = successor.predecessors.Head())
        TakeOut(successor, node, nullptr);
}

void RemoveSuccessorLinks(Task& predecessor, const Project* within)
{
    Link* link = FirstSuccessorLink(predecessor);
    while (link) {
        Link* next = link->nextSuccessorLink;
        Task* successor = link->successor;
        if (!within || (successor && successor->project == within)) {
            // A chained link that its successor's list does not hold leaves the chain anyway.
            if (!successor || !RemoveFromList(*successor, link))
                LeaveWithUndo(*link);
        }
        link = next;
    }
}

bool SuccessorLinksMatch(const Project& project, const Task& predecessor)
{
    // The links of the project's lists that name the task, each of which must be chained.
    std::size_t listed = 0;
    for (const NumberListNode* node = project.firstNumber; node; node = node->next) {
        for (const Link* link = node->task->FirstPredecessor(); link; link = link->NextLink()) {
            if (link->predecessor != &predecessor)
                continue;
            if (!link->successorLinkCell)
                return false;
            ++listed;
        }
    }
    // The chain: links that name the task, each in its place and in its successor's list.
    std::size_t chained = 0;
    Link* const* cell = &predecessor.successorLinks.first;
    for (const Link* link = *cell; link; cell = &link->nextSuccessorLink, link = *cell) {
        if (link->predecessor != &predecessor || link->successorLinkCell != cell || !link->successor ||
            !ListHolds(*link->successor, *link) || chained > listed)
            return false;
        chained += link->successor->project == &project ? 1 : 0;
    }
    return chained == listed;
}

bool SuccessorLinksMatch(const Project& project)
{
    // Every link of the project's predecessor lists that names a task, with the task whose
    // list holds it.
    std::unordered_map<const Link*, const Task*> listed;
    std::size_t namingOwnTasks = 0;
    for (const NumberListNode* node = project.firstNumber; node; node = node->next) {
        for (const Link* link = node->task->FirstPredecessor(); link; link = link->NextLink()) {
            if (!link->predecessor)
                continue;
            if (!listed.emplace(link, node->task).second || !link->successorLinkCell ||
                *link->successorLinkCell != link)
                return false;
            namingOwnTasks += link->predecessor->project == &project ? 1 : 0;
        }
    }
    // Each chain holds links that name its task, each in its place, and every link of the
    // project's lists that names a task of the project stands in one.
    std::size_t chained = 0;
    for (const NumberListNode* node = project.firstNumber; node; node = node->next) {
        const Task* task = node->task;
        Link* const* cell = &task->successorLinks.first;
        for (const Link* link = *cell; link; cell = &link->nextSuccessorLink, link = *cell) {
            if (link->predecessor != task || link->successorLinkCell != cell || !link->successor)
                return false;
            const auto found = listed.find(link);
            if (found != listed.end()) {
                if (found->second != link->successor)
                    return false;
                ++chained;
            } else if (link->successor->project == &project || chained > listed.size()) {
                return false;
            }
        }
    }
    return chained == namingOwnTasks;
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

Result Link::WriteRecord(RecordWriter& writer) const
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
    // A link still on the prototype task is connected to nothing: the prototype's ordinal
    // would name the first task of the file.
    const bool connected = predecessor && !predecessor->IsPrototype();
    n.Put16(connected ? predecessor->fileOrdinal : int16_t(-1));
    if (!writer.WriteExact(number, sizeof number))
        return RecordError::BadRecord;
    return 0;
}

Result Link::ReadRecord(RecordReader& reader)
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
    LeaveSuccessorChain(*this);
    predecessor = nullptr;
    return 0;
}

bool Link::ResolvePredecessor(Task* const* tasks, int32_t count)
{
    if (predecessorNumber < 0 || predecessorNumber >= count) {
        LeaveSuccessorChain(*this);
        predecessor = nullptr;
        return true;
    }
    LeaveSuccessorChain(*this);
    predecessor = tasks[predecessorNumber];
    predecessorNumber = -1;
    // The readers resolve the links that stand in their successors' lists.
    if (successor)
        JoinSuccessorChain(*this);
    return false;
}
