/*
 * Decodes the fixed-layout records of old project files into a live Project, in three stages. The
 * Read methods each take one block apart by byte offset and fill the project at once, except for
 * what depends on other records: links, WBS positions, completion and actual cost wait in State,
 * and actual units wait in each assignment's number1. Resolve then turns the references into links
 * and an outline and sorts the sheet; it needs the whole file read, since a record may refer to a
 * task that comes later. ApplyProgress runs last, because it schedules the finished network and
 * enters progress through the fields.
 */
#include "files/earlier_project_records.h"

#include "files/earlier_blocks.h"
#include "files/file_framing.h"
#include "files/group_records.h"
#include "model/field_list.h"
#include "model/link.h"
#include "model/project.h"
#include "model/record_stream.h"
#include "model/task.h"
#include "resource/assignment.h"
#include "resource/assignment_list_ops.h"
#include "resource/distribution_settings.h"
#include "resource/rate.h"
#include "resource/resource.h"
#include "resource/task_assignments.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr uint16_t kFormatError = FileResult::FormatError;
constexpr int16_t kMaxNetworkRow = 150;
constexpr int16_t kMaxNetworkColumn = 300;
constexpr int16_t kTaskIdField = 1;
constexpr int16_t kPercentCompleteField = 9;
// Counted among the assignment's fields, a separate set from the task's, so this 9 and the 9 above
// name different fields.
constexpr int16_t kActualUnitsField = 9;
constexpr int16_t kActualCostField = 10;
constexpr uint16_t kOldAlap = 0x0008;
constexpr uint16_t kOldHammock = 0x1000;
constexpr uint16_t kOldExternal = 0x4000;
constexpr int32_t kLongestOldWork = 52176960;  // the latest date the program knows, in minutes

std::size_t ProjectBlockSize(int16_t v) { return v == 40 ? 280 : v == 36 ? 146 : 136; }
// Version 33 is version 32's block with a 12-byte obsCode room added at its end: 128 + 12 = 140.
// Version 36 appends 18 bytes more, while version 40 shifts nearly every offset, which is why the
// readers choose most offsets by version.
std::size_t TaskBlockSize(int16_t v) { return v == 40 ? 166 : v == 36 ? 158 : v == 33 ? 140 : 128; }
std::size_t LinkBlockSize(int16_t v) { return v == 40 ? 13 : 14; }
std::size_t AssignmentBlockSize(int16_t v) { return v == 40 ? 39 : 28; }
std::size_t NoteBlockSize(int16_t v) { return v == 40 ? 89 : 90; }
constexpr std::size_t kWbsBlockSize = 10;
constexpr std::size_t kOriginBlockSize = 12;
// Version 40 holds three texts, 81 + 21 + 45 = 147 bytes; version 36 holds two, 32 + 32 = 64.
std::size_t MemberBlockSize(int16_t v) { return v == 40 ? 147 : 64; }

// A 1-based network or tree position inside the old bounds becomes a cell (column - 1,
// 501 - row); outside them it is not taken.
bool TakeCell(int16_t column, int16_t row, int16_t& cellColumn, int16_t& cellRow)
{
    // Both bounds are tested before either output is written, so a refused position leaves the
    // caller's values as they were. ReadTask and ReadOrigin count on this to keep the defaults of
    // a new object.
    if (row < 1 || row > kMaxNetworkRow || column < 1 || column > kMaxNetworkColumn)
        return false;
    cellColumn = int16_t(column - 1);
    // Rows run the other way in the current grid: old row 1 becomes 500 and old row 150 becomes
    // 351.
    cellRow = int16_t(501 - row);
    return true;
}

// An old sort code's task field: its value modulo 128 names the field.
int16_t SortField(uint8_t code)
{
    // Codes from 128 up are the descending form of the same key, a difference ReadProject takes
    // from the raw code. For example 133 % 128 = 5 gives field 7, just as code 5 does; an unlisted
    // code such as 0 or 1 gives 0.
    switch (code % 128) {
    case 2:
        return 2;
    case 3:
        return 3;
    case 4:
        return 4;
    case 5:
        return 7;
    case 6:
        return 14;
    case 7:
        return 15;
    case 8:
        return 9;
    case 9:
        return 29;
    case 10:
        return 30;
    case 11:
        return 27;
    case 12:
        return 28;
    case 13:
        return 13;
    default:
        return 0;
    }
}

}  // namespace

// The size functions above give an unlisted version the size of their last branch instead of
// failing, so a version has to pass this test before it is used to read records.
bool IsEarlierProjectVersion(int16_t version)
{
    return version == 32 || version == 33 || version == 36 || version == 40;
}

// Holds what cannot be settled one record at a time. The task and assignment pointers are not
// owned here: they point into the project, whose objects must stay in place until ApplyProgress is
// done.
struct EarlierProjectRecords::State {
    int16_t version;
    Project& project;
    // The index in this vector is the position by which version 40 refers to tasks, so entries
    // must not be moved or dropped; Resolve sorts a copy.
    std::vector<Task*> tasks;  // sheet order, as read
    struct PendingLink {
        Task* successor;
        int32_t predecessor;  // Task# (32 to 36) or sheet position (40)
        int32_t lag;
        int16_t type;
    };
    std::vector<PendingLink> links;
    struct WbsPlace {
        int32_t firstChild = -1;  // sheet positions
        int32_t nextSibling = -1;
    };
    // Runs parallel to tasks: ReadTask appends one entry to each in every version. For versions 32
    // to 36 the entries stay empty until Resolve fills them from wbsRecords.
    std::vector<WbsPlace> places;  // per task, for version 40
    struct WbsRecord {
        int16_t task, firstChild, nextSibling;
    };
    // The first entry names the root of the outline. Version 40 adds entries as well, with -1 for
    // both neighbours, because its tasks carry their neighbours themselves.
    std::vector<WbsRecord> wbsRecords;  // versions 32 to 36
    // The fraction done, 1.0 being complete, for tasks above zero. It is kept as computed and
    // limited to 1.0 in ApplyProgress.
    std::unordered_map<Task*, double> completion;
    // Summed over all records of the same task and resource.
    std::unordered_map<Assignment*, double> actualCost;

    State(int16_t v, Project& p) : version(v), project(p) {}

    // The first task with the number wins, and -1 means none has it. The search is linear.
    int32_t PositionOfNumber(int16_t number) const
    {
        for (std::size_t i = 0; i < tasks.size(); ++i)
            if (tasks[i]->taskNumber == number)
                return int32_t(i);
        return -1;
    }

    // Stops at the first link it cannot make; the links made before it stay in the project.
    Result MakeLinks()
    {
        // One map spares a search through the tasks for each link. emplace keeps the first task of
        // a number, the same choice PositionOfNumber makes.
        std::unordered_map<int16_t, Task*> byNumber;
        if (version < 40) {
            for (Task* task : tasks)
                byNumber.emplace(task->taskNumber, task);
        }
        for (const PendingLink& pending : links) {
            Task* predecessor = nullptr;
            if (version < 40) {
                const auto found = byNumber.find(int16_t(pending.predecessor));
                predecessor = found == byNumber.end() ? nullptr : found->second;
            } else if (pending.predecessor >= 0 && pending.predecessor < int32_t(tasks.size())) {
                predecessor = tasks[std::size_t(pending.predecessor)];
            }
            if (!predecessor || pending.type < FinishToStart || pending.type > FinishToFinish)
                return kFormatError;
            const int16_t linked = project.AddLink(predecessor, pending.successor, pending.type);
            if (linked == 3)
                return FileResult::OutOfMemory;
            if (linked != 0)
                return kFormatError;  // a second link, or one that closes a circle
            // AddLink takes no lag, so the new link is looked up again to receive it.
            if (Link* link = pending.successor->LinkFrom(*predecessor))
                link->lag = pending.lag;
        }
        return 0;
    }

    // The WBS outline in the shape the recorded first-child and next-sibling positions give,
    // from the root; tasks the walk does not reach follow as roots. 501 for a position out of
    // range, nesting deeper than 10 levels, or a task reached twice (a cycle).
    Result BuildWbs(int32_t root)
    {
        const int32_t count = int32_t(tasks.size());
        std::vector<OutlineNode*> order;
        std::vector<uint8_t> levels;
        std::vector<OutlineNode*> parents;
        std::vector<bool> placed(std::size_t(count), false);
        struct Step {
            int32_t task;
            uint8_t level;
            OutlineNode* parent;
        };
        // A stack replaces recursion, and the child is pushed last so that it is taken first. If
        // task 0 has child 1 and sibling 3, and task 1 has sibling 2, the order becomes 0, 1, 2, 3
        // with levels 1, 2, 2, 1.
        std::vector<Step> pending;
        if (root >= 0)
            pending.push_back({root, 1, nullptr});
        while (!pending.empty()) {
            const Step step = pending.back();
            pending.pop_back();
            // Testing here, as a step leaves the stack, covers the root, siblings and children
            // with one check. It also ends the loop on a cycle, since a task passes once and
            // pushes at most two steps.
            if (step.task < 0 || step.task >= count || step.level > kMaxOutlineLevel || placed[std::size_t(step.task)])
                return kFormatError;
            placed[std::size_t(step.task)] = true;
            OutlineNode* node = &tasks[std::size_t(step.task)]->wbsNode;
            order.push_back(node);
            levels.push_back(step.level);
            parents.push_back(step.parent);
            const WbsPlace& place = places[std::size_t(step.task)];
            // The sibling waits until the sub-tree is placed.
            if (place.nextSibling >= 0)
                pending.push_back({place.nextSibling, step.level, step.parent});
            if (place.firstChild >= 0)
                pending.push_back({place.firstChild, uint8_t(step.level + 1), node});
        }
        for (int32_t i = 0; i < count; ++i) {
            if (!placed[std::size_t(i)]) {
                order.push_back(&tasks[std::size_t(i)]->wbsNode);
                levels.push_back(1);
                parents.push_back(nullptr);
            }
        }
        // The nodes are written after the walk has succeeded, so a refused outline leaves the
        // project's present one untouched. Each node's sub-tree follows it directly in this order,
        // which lets a single next chain carry the whole tree.
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i]->level = levels[i];
            order[i]->parent = parents[i];
            order[i]->next = i + 1 < order.size() ? order[i + 1] : nullptr;
        }
        project.wbsOutline.head = order.empty() ? nullptr : order.front();
        project.wbsOutline.tail = order.empty() ? nullptr : order.back();
        return 0;
    }
};

EarlierProjectRecords::EarlierProjectRecords(int16_t version, Project& project)
    : state_(std::make_unique<State>(version, project))
{}

// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares that type.
EarlierProjectRecords::~EarlierProjectRecords() = default;

Result EarlierProjectRecords::ReadProject(RecordReader& reader)
{
    const int16_t v = state_->version;
    EarlierBlock b;
    if (const uint16_t result = b.Read(reader, ProjectBlockSize(v)))
        return result;
    Project& p = state_->project;
    const bool v40 = v == 40;
    p.projectName = b.Text(v, 0, v == 32 ? 70 : v40 ? 43 : 22);
    p.resourceTableFile = b.Text(v, v40 ? 140 : 70, v40 ? 81 : 32);
    p.startDate = b.I32(v40 ? 223 : 104);
    if (b.I16(v40 ? 231 : 112) == 2)
        p.projectFlags |= Project::kGroupProject;
    p.pertOn = b.U8(v40 ? 233 : 114);
    p.pessimisticWeight = b.I16(v40 ? 234 : 116);
    p.optimisticWeight = b.I16(v40 ? 236 : 118);
    p.mostLikelyWeight = b.I16(v40 ? 238 : 120);
    uint8_t codes[Project::kSortKeys] = {};
    // Version 32 gives the name 70 bytes, which covers the place where version 33 starts its
    // one-byte codes, so its keys are packed four bits each. Nibbles from 3 up lie one below the
    // later codes: 0x53 gives code 4 for the first key and 6 for the second. No such code reaches
    // 128, so these keys are all ascending.
    if (v == 32) {
        const uint16_t packed = uint16_t(b.I16(122));
        for (int k = 0; k < Project::kSortKeys; ++k) {
            const uint8_t g = uint8_t((packed >> (4 * k)) & 0x0F);
            codes[k] = g >= 3 ? uint8_t(g + 1) : g;
        }
    } else {
        for (int k = 0; k < Project::kSortKeys; ++k)
            codes[k] = b.U8(std::size_t((v40 ? 43 : 22) + k));
    }
    for (int k = 0; k < Project::kSortKeys; ++k) {
        p.sortKeys[k].field = SortField(codes[k]);
        p.sortKeys[k].ascending = codes[k] < 128 ? 1 : 0;
    }
    p.orderMode = SheetOrder;
    // In version 36 the manager is already read as a NUL-ended text, unlike that version's other
    // texts, and in both versions it is taken without conversion from the OEM set.
    if (v >= 36) {
        p.manager = b.CText(v40 ? 242 : 124, 16, false);
        p.revision = b.I16(v40 ? 258 : 140);
        p.revisionDate = b.I32(v40 ? 260 : 142);
        p.priority = b.I16(v40 ? 57 : 36);
    }
    // ReadTask counts up from here, so the project record has to be read before the tasks.
    p.taskCount = 0;
    return 0;
}

// The task joins the project after its block is read and its duration accepted; on an earlier
// return the unique_ptr frees it.
Result EarlierProjectRecords::ReadTask(RecordReader& reader, Task*& read)
{
    read = nullptr;
    const int16_t v = state_->version;
    EarlierBlock b;
    if (const uint16_t result = b.Read(reader, TaskBlockSize(v)))
        return result;
    Project& p = state_->project;
    auto task = std::make_unique<Task>(&p);
    if (!task)
        return FileResult::OutOfMemory;
    const bool v40 = v == 40;
    task->taskNumber = b.I16(0);
    task->wbsCode = b.Text(v, 2, v40 ? 11 : 12);
    task->taskName = b.Text(v, v40 ? 13 : 14, v40 ? 31 : 32);
    if (v >= 33)
        task->obsCode = b.Text(v, v40 ? 125 : 128, v40 ? 11 : 12);
    const int16_t unit = v40 ? int16_t(b.U8(44)) : b.I16(46);
    // A unit outside 0 to 4 is ignored, not refused, and the task keeps the one it was constructed
    // with.
    if (unit >= 0 && unit <= 4)
        task->durationUnit = unit;
    const int32_t duration = b.I32(v40 ? 45 : 48);
    if (duration < 0 || duration > kLongestOldWork)
        return kFormatError;
    task->dependencyDate = b.I32(v40 ? 51 : 54);
    task->requiredDate = b.I32(v40 ? 55 : 58);
    const int32_t delay = b.I32(v40 ? 59 : 62);
    TakeCell(b.I16(v40 ? 65 : 68), b.I16(v40 ? 63 : 66), task->networkColumn, task->networkRow);
    const uint16_t flags = uint16_t(b.I16(v40 ? 67 : 70));
    if (flags & kOldAlap)
        task->options |= TaskOption::Alap;
    if (flags & kOldExternal)
        task->options |= TaskOption::External;
    task->baseStart = b.I32(v40 ? 77 : 80);
    task->baseFinish = b.I32(v40 ? 81 : 84);
    task->pertPessimistic = b.I32(v40 ? 113 : 116);
    task->pertMostLikely = b.I32(v40 ? 117 : 120);
    task->pertOptimistic = b.I32(v40 ? 121 : 124);
    double completion = 0.0;
    // Up to version 33 the block holds a whole percent, so 75 gives 0.75. Later blocks hold the
    // completed part of the duration: 240 of 480 gives 0.5.
    if (v <= 33) {
        completion = b.I16(52) / 100.0;
    } else {
        task->originMember = b.I16(v40 ? 136 : 140);
        task->originNumber = b.I16(v40 ? 138 : 142);
        task->priority = b.I16(v40 ? 140 : 144);
        const int32_t completed = b.I32(v40 ? 142 : 146);
        // With no duration to divide by, the completed value itself serves as the fraction, so any
        // value of 1 or more counts as complete once ApplyProgress limits it.
        completion = duration > 0 ? double(completed) / duration : double(completed);
        task->enteredActualStart = b.I32(v40 ? 146 : 150);
    }
    State::WbsPlace place;
    if (v40) {
        place.firstChild = b.I32(154);
        place.nextSibling = b.I32(158);
        int16_t column = -1, row = -1;
        if (b.I16(164) != 0 && TakeCell(b.I16(162), b.I16(164), column, row)) {
            task->wbsTreeColumn = column;
            task->wbsTreeRow = row;
        }
    }

    Task* kept = task.release();
    p.AppendTask(kept);
    ++p.taskCount;
    state_->tasks.push_back(kept);
    state_->places.push_back(place);
    kept->SetDuration(duration);
    kept->SetDelay(delay);
    if (flags & kOldHammock)
        kept->SetHammock(true);
    // A span that starts below zero or ends before it starts is not loaded as a baseline, though
    // the two dates stay on the task.
    if (kept->baseStart >= 0 && kept->baseFinish >= kept->baseStart)
        kept->ownAssignment.LoadBaselineSpan(kept->baseStart, kept->baseFinish);
    if (completion > 0.0)
        state_->completion[kept] = completion;
    if (kept->taskNumber > p.highestTaskNumber)
        p.highestTaskNumber = kept->taskNumber;
    p.taskKeys.Forget();
    MakeFieldUnique(*kept, kTaskIdField);
    read = kept;
    return 0;
}

// Queues the link without checking it, as the predecessor may not have been read yet; MakeLinks
// refuses an unknown predecessor or type.
Result EarlierProjectRecords::ReadLink(RecordReader& reader, Task& successor)
{
    EarlierBlock b;
    if (const uint16_t result = b.Read(reader, LinkBlockSize(state_->version)))
        return result;
    state_->links.push_back({&successor, b.I16(0), b.I32(4), int16_t(b.U8(8))});
    return 0;
}

// Several records may name the same task and resource. The first makes the assignment and the
// later ones add their work, units and cost to it.
Result EarlierProjectRecords::ReadAssignment(RecordReader& reader, Task& task)
{
    const int16_t v = state_->version;
    EarlierBlock b;
    if (const uint16_t result = b.Read(reader, AssignmentBlockSize(v)))
        return result;
    const int32_t number = v <= 33 ? b.I16(0) : b.I32(v == 40 ? 34 : 22);
    const int32_t start = b.I32(2);
    const int32_t length = b.I32(6);
    const double rate = v == 40 ? b.F64(10) : b.F32(10);
    const double units = v == 40 ? b.F64(18) : b.F32(14);
    const double cost = v == 40 ? b.F64(26) : b.F32(18);
    // With both values capped, start + length is at most 104353920, well within 32 bits. A length
    // of zero or less is accepted and means that the record gives no span of its own.
    if (start < 0 || start > kLongestOldWork || length > kLongestOldWork)
        return kFormatError;
    Resource* resource = nullptr;
    if (const uint16_t result = FindOrCreateResource(std::to_string(number).c_str(), resource))
        return result;
    // The record's amount: its rate over its work, or, without a length, over one unit of the
    // resource's availability time.
    const int32_t workMinutes = length > 0 ? length : RateUnitMinutes(resource->availabilityUnit);
    // A rate of 0.5 over a length of 480 gives 240. Without a length, and with a unit of 60
    // minutes, it gives 30.
    const double amount = rate * workMinutes;
    // max keeps the end from falling before the start when the length is negative.
    auto spreadAmount = [&](Assignment& into) {
        return into.remaining.Spread(start, start + std::max(length, int32_t(0)), amount, nullptr, false,
                                     into.OwnerCalendars(), 0.0, 0.0);
    };
    Assignment* assignment = AssignmentList(task).FindByResource(resource);
    if (assignment) {
        // A second record of the same resource adds its work to the first one's.
        assignment->unitsMode = UnitsMode::Spreadsheet;
        if (!spreadAmount(*assignment))
            return FileResult::OutOfMemory;
    } else {
        if (!AddAssignment(task, resource, true, false, nullptr, true, nullptr))
            return FileResult::OutOfMemory;
        assignment = AssignmentList(task).FindByResource(resource);
        if (!assignment)
            return FileResult::OutOfMemory;
        assignment->rate = rate;
        // One record with a length is an even load, which the rate and the span describe fully.
        // Without a length the amount has to be spread explicitly, as it must be once a second
        // record brings a rate of its own.
        if (length > 0) {
            assignment->unitsMode = UnitsMode::Uniform;
            assignment->SpreadRemaining(start, start + length);
        } else {
            assignment->unitsMode = UnitsMode::Spreadsheet;
            if (!spreadAmount(*assignment))
                return FileResult::OutOfMemory;
        }
    }
    // number1 is borrowed to carry the actual units until ApplyProgress enters them and sets it
    // back to 0. Nothing else may use it in between.
    assignment->number1 += units;
    state_->actualCost[assignment] += cost;
    return 0;
}

// Notes arrive as separate lines and are joined in reading order. "Order" followed by "parts"
// becomes "Order parts", while an empty line puts in a line break.
Result EarlierProjectRecords::ReadNoteLine(RecordReader& reader, Task& task)
{
    const int16_t v = state_->version;
    EarlierBlock b;
    if (const uint16_t result = b.Read(reader, NoteBlockSize(v)))
        return result;
    const String line = b.Text(v, 0, NoteBlockSize(v));
    std::string notes = task.notes.Text();
    if (line.IsEmpty()) {
        notes += "\r\n";
    } else {
        if (!notes.empty() && notes.back() != ' ')
            notes += ' ';
        notes += line.Text();
    }
    // Tested before the notes are replaced, so a line that would make them too long leaves the
    // earlier text in place.
    if (notes.size() > kMaxStoredTextChars)
        return kFormatError;
    task.notes = notes.c_str();
    return 0;
}

Result EarlierProjectRecords::ReadWbs(RecordReader& reader)
{
    EarlierBlock b;
    if (const uint16_t result = b.Read(reader, kWbsBlockSize))
        return result;
    const int16_t number = b.I16(0);
    // The task must already have been read, or its WBS record is refused. The neighbours' numbers
    // are looked up later, in Resolve.
    const int32_t at = state_->PositionOfNumber(number);
    if (at < 0)
        return kFormatError;
    Task* task = state_->tasks[std::size_t(at)];
    if (state_->version == 40) {
        // The record names the root of the tree that the tasks' own positions describe.
        state_->wbsRecords.push_back({number, -1, -1});
        return 0;
    }
    state_->wbsRecords.push_back({number, b.I16(2), b.I16(4)});
    int16_t column = -1, row = -1;
    if (b.I16(8) != 0 && TakeCell(b.I16(6), b.I16(8), column, row)) {
        task->wbsTreeColumn = column;
        task->wbsTreeRow = row;
    }
    return 0;
}

Result EarlierProjectRecords::ReadMember(RecordReader& reader)
{
    const int16_t v = state_->version;
    // Refused before any byte of the body is read, as these versions have no layout for this
    // record.
    if (v < 36)
        return kFormatError;
    EarlierBlock b;
    if (const uint16_t result = b.Read(reader, MemberBlockSize(v)))
        return result;
    auto member = std::make_unique<GroupMember>();
    if (v == 40) {
        member->path = b.CText(0, 81);
        member->projectName = b.CText(81, 21);
        member->manager = b.CText(102, 45);
    } else {
        member->path = b.PascalText(0, 32);
        member->projectName = b.PascalText(32, 32);
    }
    AppendGroupMember(state_->project, member.release());
    return 0;
}

Result EarlierProjectRecords::ReadOrigin(RecordReader& reader)
{
    if (state_->version < 36)
        return kFormatError;
    EarlierBlock b;
    if (const uint16_t result = b.Read(reader, kOriginBlockSize))
        return result;
    auto origin = std::make_unique<TaskOrigin>();
    origin->memberNumber = b.I16(0);
    origin->taskNumber = b.I16(2);
    // A position outside the old bounds is no error here: the origin is kept with its default
    // cell.
    TakeCell(b.I16(4), b.I16(6), origin->networkColumn, origin->networkRow);
    AppendTaskOrigin(state_->project, origin.release());
    return 0;
}

// The links come first, and a failure there ends the work before the outline or the sheet order is
// touched.
Result EarlierProjectRecords::Resolve()
{
    State& s = *state_;
    if (const uint16_t result = s.MakeLinks())
        return result;
    int32_t root = -1;
    if (!s.wbsRecords.empty()) {
        root = s.PositionOfNumber(s.wbsRecords.front().task);
        if (s.version < 40) {
            // The records give the tree by Task#; the same walk then places it.
            for (State::WbsPlace& place : s.places)
                place = State::WbsPlace{};
            std::unordered_set<int32_t> seen;
            for (const State::WbsRecord& record : s.wbsRecords) {
                const int32_t at = s.PositionOfNumber(record.task);
                if (!seen.insert(at).second)
                    return kFormatError;  // one task placed twice
                State::WbsPlace& place = s.places[std::size_t(at)];
                // A number of 0 or less stands for no neighbour. Others become indexes into tasks,
                // the form version 40 records directly: if the task numbered 5 was read third, a
                // firstChild of 5 becomes 2.
                place.firstChild = record.firstChild > 0 ? s.PositionOfNumber(record.firstChild) : -1;
                place.nextSibling = record.nextSibling > 0 ? s.PositionOfNumber(record.nextSibling) : -1;
            }
        }
    } else if (s.version == 40) {
        for (State::WbsPlace& place : s.places)
            place = State::WbsPlace{};  // no record names a root: the tasks stay roots
    } else {
        return 0;  // every task stays the root it was read as
    }
    if (const uint16_t result = s.BuildWbs(root))
        return result;
    // The sheet order follows the project's sort keys (a stable sort).
    Project& p = s.project;
    std::vector<Task*> sheet = s.tasks;
    // Tasks with equal keys keep their reading order. The sort has to follow the links and the
    // outline, which both rely on positions in that order.
    std::stable_sort(sheet.begin(), sheet.end(),
                     [&p](const Task* a, const Task* b) { return p.CompareSortKeys(a, b) < 0; });
    p.firstSheet = sheet.empty() ? nullptr : sheet.front();
    p.lastSheet = sheet.empty() ? nullptr : sheet.back();
    for (std::size_t i = 0; i < sheet.size(); ++i)
        sheet[i]->nextInSheet = i + 1 < sheet.size() ? sheet[i + 1] : nullptr;
    return 0;
}

// Uses the totals that ReadAssignment gathered. The actual units and cost of an assignment are
// entered just for tasks with a completion above zero.
void EarlierProjectRecords::ApplyProgress()
{
    State& s = *state_;
    Project& p = s.project;
    p.Schedule();
    for (NumberListNode* node = p.firstNumber; node; node = node->next) {
        Task* task = node->task;
        task->MarkChanged();
        // The resources carry the work of a task that has them.
        if (task->FirstRealAssignment())
            task->ownAssignment.SetRemainingMinutes(0);
        const auto found = s.completion.find(task);
        const double fraction = found == s.completion.end() ? 0.0 : std::clamp(found->second, 0.0, 1.0);
        if (fraction > 0.0) {
            // Scheduled again for each task with progress, so that its fields are set against
            // dates that reflect the progress entered before it.
            p.Schedule();
            // Rounded to the nearest whole percent: two thirds gives 67, and 0.004 gives "0%".
            const std::string percent = std::to_string(int(fraction * 100.0 + 0.5)) + "%";
            // A task the field refuses progress to (as it would refuse the same typed value)
            // keeps none; the rest of the file still loads.
            (void)task->SetFieldText(kPercentCompleteField, percent.c_str(), FieldTextMode::Silent);
            // Values from a file: the actual units are not cut to the total units.
            DistributionSettings& settings = GetDistributionSettings();
            // The settings object is shared beyond this load, so the former value is kept and put
            // back after the task's assignments.
            const uint8_t loading = settings.loadInProgress;
            settings.loadInProgress = 1;
            for (TaskAssignment* each = task->FirstRealAssignment(); each; each = each->nextAssignment) {
                auto* assignment = AsResourceAssignment(each);
                if (!assignment)
                    continue;
                // A value the field refuses is left out, as for the task's progress above.
                if (assignment->number1 > 0)
                    (void)assignment->SetFieldText(kActualUnitsField, std::to_string(assignment->number1).c_str(),
                                             FieldTextMode::Silent);
                // The lookup adds a zero for an assignment without an entry, which the test below
                // then passes over.
                const double cost = s.actualCost[assignment];
                if (cost > 0)
                    (void)assignment->SetFieldText(kActualCostField, std::to_string(cost).c_str(), FieldTextMode::Silent);
            }
            settings.loadInProgress = loading;
        }
        // Clears the borrowed number1 for every task, including those without progress, so that no
        // actual units remain there as if they were the assignment's own value.
        for (TaskAssignment* each = task->FirstRealAssignment(); each; each = each->nextAssignment)
            if (auto* assignment = AsResourceAssignment(each))
                assignment->number1 = 0;
    }
    p.Schedule();
}
