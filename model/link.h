// A precedence link, kept in the successor task's predecessor list: lag, relation type,
// flags, an optional lag calendar, a text, and the predecessor task.
#pragma once

#include "core/private_heaps.h"
#include "core/result.h"
#include "core/single_list.h"
#include "model/data_record.h"
#include "model/record_string.h"

#include <cstdint>

#include "calendar/date_time.h"

class Calendar;
class Project;
class RecordReader;
class RecordWriter;
class Task;

enum LinkType : int16_t { FinishToStart = 0, StartToStart = 1, FinishToFinish = 2 };

class Link : public DataRecord, public RecordHeapObject {
public:
    static constexpr int16_t kFieldCount = 7;

    // A new link points to the prototype task until it is connected; null while there are no
    // prototype records yet.
    Link();
    // A link freed while it stands in the chain of its predecessor's successor links leaves it.
    ~Link() override;

    // The link's place in its successor's predecessor list.
    struct Node : SingleListNode {
        Link* link = nullptr;
    };
    Node node;
    int32_t lag = 0;  // working minutes; negative is a lead
    int16_t type = FinishToStart;
    uint8_t flags = 0;
    Calendar* calendar = nullptr;
    RecordString text{-1};        // no buffer until a text is written
    Task* predecessor = nullptr;  // the prototype task until the link is connected
    Task* successor = nullptr;    // the task whose predecessor list holds the link; null before
    // The link's place in the chain of its predecessor's successor links (model/successor_links.h):
    // the next link of the chain, and the cell that points to this link (the chain's head in the
    // predecessor, or the previous link's next); null while the link is in no chain.
    Link* nextSuccessorLink = nullptr;
    Link** successorLinkCell = nullptr;
    int16_t durationUnit = 2;
    // The predecessor's record number (its place in the project's sheet order) from a read
    // record, until ResolvePredecessor turns it into the task.
    int16_t predecessorNumber = -1;

    // The lag as a span of working time on the link's calendar: the instant lag working
    // minutes after (or, for a lead, before) from.
    DateTime ApplyLag(DateTime from);

    // ---- The stored record ----
    // 7 bytes of lag, type and flags, the calendar's name, the text and the predecessor's
    // record number (assigned by the writer in predecessor->fileOrdinal; -1 for a link that
    // names no task of a project, which the reader refuses). 0, 1 for a short
    // or failed transfer, else the string's or the calendar's result. A read changes the link
    // only when the whole record was read and its type is one of the three.
    Result WriteRecord(RecordWriter& writer) const;
    Result ReadRecord(RecordReader& reader);
    // Looks the kept record number up among count tasks in sheet order; true when it names
    // none (the reader then refuses the file).
    bool ResolvePredecessor(Task* const* tasks, int32_t count);
    // Loads the relation texts the Relation field shows and takes (done with the field table).
    static void LoadRelationTexts();

    // A typed lag, relation, calendar or predecessor changes the successor's dates: the
    // successor (and so its project) is marked for the next schedule, also when Undo puts an
    // earlier value back.
    Result SetFieldText(int16_t index, const char* text, FieldTextMode mode) override;
    void MarkChanged() override;

    uint16_t KindNameId() const override { return 321; }
    int16_t BuiltInFieldCount() const override { return kFieldCount; }
    const FieldDescriptor& BuiltInDescriptor(int16_t index) const override;
    const FieldTable* BuiltInFieldTable() const override;
    // The Lead/Lag field shows in the predecessor's duration unit (its own until it has one).
    int16_t* DurationUnitCell() override;
    DataRecord* Next(bool) const override { return NextLink(); }
    Link* NextLink() const { return node.next ? static_cast<const Node*>(node.next)->link : nullptr; }
    static Link* FromNode(SingleListNode* listNode) { return listNode ? static_cast<Node*>(listNode)->link : nullptr; }
    DataRecord* TemplatePrototype() const override;
    DataRecord* DefaultPrototype() const override;
    Calendar** CalendarCell() override { return &calendar; }
    Calendar* RecordCalendar() override;
    int16_t KindCode() const override { return 9; }
    const FieldLocatorTable& FieldOffsetTable() const override;
    FieldLocator FieldOffset(int16_t index) const override;
};

void BuildLinkFieldTable(Link& templatePrototype);

// The link in the short form of a predecessor list: the predecessor's Task#, followed by the
// relation when it is not finish-to-start ("12", "12SS"); empty without a predecessor. out
// holds kFieldTextBuffer bytes.
void ShortLinkText(const Link& link, char* out);

// The predecessor lists of tasks. Each change is recorded for undo; a link taken out is
// owned by its undo record, or freed at once when nothing is recorded.
// Notes for the successor's project that the successor's links changed (so that the kept
// schedule network follows, and the views that index links see it through the project's
// linkSerial); does nothing for a task outside a project.
void NoteNetworkChange(const Task* successor);
// Inserts a link at the end of a predecessor list and marks the owning project for a schedule.
void InsertLink(Task& successor, Link* link);
// Removes every link of a task's predecessor list; with markProject the project is marked.
void ClearLinks(Task& successor, bool markProject);
// Removes the link whose predecessor is the task; false when there is none.
bool RemoveLinkTo(Task& successor, const Task& predecessor);
// Removes one link of the list, with undo, and marks the project.
void RemoveLink(Task& successor, Link* link);
// Removes every link without marking anything.
void ClearLinksQuietly(Task& successor);
Link* FindLinkTo(const Task& successor, const Task& predecessor);
// The links that name the task as their predecessor, each standing in its successor's list, in
// no particular order; null after the last. A task's successors are the links' successors.
Link* FirstSuccessorLink(const Task& predecessor);
inline Link* NextSuccessorLink(const Link& link) { return link.nextSuccessorLink; }
// Removes every link that names the task from its successor's list, with undo; with within,
// only the links whose successors are tasks of that project.
void RemoveSuccessorLinks(Task& predecessor, const Project* within);
// Makes the task the link's predecessor, with undo; a link standing in a predecessor list moves
// to the chain of the new predecessor. No checks: ChangePredecessor and the commands check first.
void SetLinkPredecessor(Link& link, Task* predecessor);
// Whether every task's chain of successor links holds exactly the links of the project's
// predecessor lists that name it (each link once, under its own predecessor, with its
// successor set).
bool SuccessorLinksMatch(const Project& project);
// The same for the links that name one task; checked builds ask before they free a task.
bool SuccessorLinksMatch(const Project& project, const Task& predecessor);
bool HasLinkTo(const Task& successor, const Task& predecessor);
// The n-th link (from 0), null past the end.
Link* LinkAt(const Task& successor, int32_t n);
