/*
 * Turns a project with its tasks and links into one run of tagged records and back again. Writing
 * numbers the tasks in sheet order and stores references to tasks as those numbers. Reading
 * creates the tasks in record order and turns numbers into pointers only after the end tag,
 * because a number may refer to a task that comes later in the run. The finished lists, outlines
 * and links are then checked as a whole, and the caller gets either a complete project or null
 * with a nonzero result. The fixed block's encoder and decoder must agree field by field, so a
 * layout change belongs in both.
 */
#include "model/project_file_record.h"

#include "calendar/calendar.h"
#include "core/byte_stream.h"
#include "files/services/files_services.h"
#include "model/link.h"
#include "model/project.h"
#include "model/record_stream.h"
#include "model/task.h"
#include "model/task_file_record.h"
#include "model/task_places.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr uint16_t kMaxCalendarNameChars = 40;
// A password is stored as a hash of at most this many characters.
constexpr uint16_t kMaxStoredPasswordChars = 128;

// One walker serves all projects. While it is null, WriteRecord gives the calendar pool no
// segments to visit.
ProjectSegmentWalker segmentWalker = nullptr;

// The calendar pool's stored form goes through a ByteStream; this one forwards to a record
// stream whole runs at a time.
class RecordByteStream final : public ByteStream {
public:
    // One of the two pointers is null, depending on the direction. A call in the other direction
    // moves nothing and reports a count of 0.
    RecordByteStream(RecordReader* reader, RecordWriter* writer) : reader_(reader), writer_(writer) {}

    Result ReadBytes(void* buffer, uint16_t count, uint16_t& countRead) override
    {
        // A run succeeds whole or counts as 0 bytes. The returned Result is 0 either way, so a
        // failure shows only in the count.
        countRead = reader_ && reader_->ReadExact(buffer, count) ? count : 0;
        return 0;
    }
    Result WriteBytes(const void* buffer, uint16_t count, uint16_t& countWritten) override
    {
        countWritten = writer_ && writer_->WriteExact(buffer, count) ? count : 0;
        return 0;
    }
    // Nothing is kept of what has passed through, so a byte cannot be given back.
    bool StepBackOneByte() override { return false; }

private:
    RecordReader* reader_;
    RecordWriter* writer_;
};

// An absent task becomes -1, which ResolveListEnds turns back into a null end. The ordinals must
// have been assigned beforehand, as WriteProjectRecords does before it writes the project record.
int16_t OrdinalOfTask(const Task* task) { return task ? task->fileOrdinal : int16_t(-1); }

// The members from startDate to asOfDate, little-endian, in their order.
void EncodeFixedBlock(const Project& p, uint8_t* block)
{
    // The six dates take bytes 0 to 23, the three 16-bit numbers 24 to 29 and revisionDate 30 to
    // 33. A sort key takes 3 bytes, so the fields fill 51 + 3 * kSortKeys bytes in all.
    BlockWriter w(block, Project::kFixedBlockBytes);
    w.Put32(p.startDate);
    w.Put32(p.baselineStart);
    w.Put32(p.lateStart);
    w.Put32(p.finishDate);
    w.Put32(p.baselineFinish);
    w.Put32(p.lateFinish);
    w.Put16(p.priority);
    w.Put16(p.taskCount);
    w.Put16(p.revision);
    w.Put32(p.revisionDate);
    w.Put8(p.pertOn);
    // The weights are stored in the order 2, 0, 1, not in array order. DecodeFixedBlock and
    // ApplyFixedBlock undo the same shuffle, so turning this into a plain loop would swap the
    // weights of existing files.
    w.Put16(p.pertWeights[2]);
    w.Put16(p.pertWeights[0]);
    w.Put16(p.pertWeights[1]);
    for (const SortKey& key : p.sortKeys) {
        w.Put16(key.field);
        w.Put8(key.ascending);
    }
    w.Put16(p.orderMode);
    w.Put8(p.projectFlags);
    w.Put8(p.scheduleFlags);
    w.Put16(p.highestTaskNumber);
    w.Put32(p.asOfDate);
}

// Holds the decoded values apart from the project, so that ReadRecord can decode them first and
// still leave the project's own fields alone if a later part of the record fails.
struct FixedBlock {
    DateTime startDate, baselineStart, lateStart, finishDate, baselineFinish, lateFinish;
    int16_t priority, taskCount, revision;
    DateTime revisionDate;
    uint8_t pertOn;
    int16_t pessimistic, optimistic, mostLikely;
    SortKey sortKeys[Project::kSortKeys];
    int16_t orderMode;
    uint8_t projectFlags, scheduleFlags;
    int16_t highestTaskNumber;
    DateTime asOfDate;
};

// The reads must stay in the order of the writes in EncodeFixedBlock. The block carries no field
// marks, so one misplaced or wrongly sized read shifts everything after it.
FixedBlock DecodeFixedBlock(const uint8_t* block)
{
    BlockReader r(block, Project::kFixedBlockBytes);
    FixedBlock b{};
    b.startDate = r.Get32();
    b.baselineStart = r.Get32();
    b.lateStart = r.Get32();
    b.finishDate = r.Get32();
    b.baselineFinish = r.Get32();
    b.lateFinish = r.Get32();
    b.priority = r.Get16();
    b.taskCount = r.Get16();
    b.revision = r.Get16();
    b.revisionDate = r.Get32();
    b.pertOn = r.Get8();
    b.pessimistic = r.Get16();
    b.optimistic = r.Get16();
    b.mostLikely = r.Get16();
    for (SortKey& key : b.sortKeys) {
        key.field = r.Get16();
        key.ascending = r.Get8();
    }
    b.orderMode = r.Get16();
    b.projectFlags = r.Get8();
    b.scheduleFlags = r.Get8();
    b.highestTaskNumber = r.Get16();
    b.asOfDate = r.Get32();
    return b;
}

void ApplyFixedBlock(const FixedBlock& b, Project& p)
{
    p.startDate = b.startDate;
    p.baselineStart = b.baselineStart;
    p.lateStart = b.lateStart;
    p.finishDate = b.finishDate;
    p.baselineFinish = b.baselineFinish;
    p.lateFinish = b.lateFinish;
    p.priority = b.priority;
    // This is only what the file claims. ReadProjectRecords later compares it with the number of
    // task records it met.
    p.taskCount = b.taskCount;
    p.revision = b.revision;
    p.revisionDate = b.revisionDate;
    p.pertOn = b.pertOn;
    p.pertWeights[2] = b.pessimistic;
    p.pertWeights[0] = b.optimistic;
    p.pertWeights[1] = b.mostLikely;
    for (int i = 0; i < Project::kSortKeys; ++i)
        p.sortKeys[i] = b.sortKeys[i];
    p.orderMode = b.orderMode;
    p.projectFlags = b.projectFlags;
    p.scheduleFlags = b.scheduleFlags;
    p.highestTaskNumber = b.highestTaskNumber;
    p.asOfDate = b.asOfDate;
}

// Empty when the outline is sound over exactly count nodes; the invariants of OutlineList.
bool OutlineIsSound(const OutlineList& outline, int32_t count)
{
    // Holds the latest node at each level of the branch being walked, which is the parent a node
    // one level deeper must have. For levels 1, 2, 3, 2 the fourth node must name the first as its
    // parent, since open[1] still holds it.
    const OutlineNode* open[kMaxOutlineLevel + 2] = {};
    const OutlineNode* previous = nullptr;
    int32_t seen = 0;
    for (const OutlineNode* p = outline.head; p; previous = p, p = p->next) {
        // The bound also ends the walk when damaged links make the chain run in a circle.
        if (++seen > count)
            return false;
        const int level = p->level;
        if (level < kMinOutlineLevel || level > kMaxOutlineLevel)
            return false;
        // The first node must be at level 1. A later one may go at most one level deeper than the
        // node before it but may come back up by any number: 1, 2, 3, 1 passes, 1, 3 does not.
        if (!previous ? level != 1 : level > previous->level + 1)
            return false;
        if (p->parent != (level > 1 ? open[level - 1] : nullptr))
            return false;
        // A new node closes the deeper branches before it, so their nodes can no longer be taken
        // as parents.
        open[level] = p;
        for (int deeper = level + 1; deeper <= kMaxOutlineLevel; ++deeper)
            open[deeper] = nullptr;
    }
    // A chain that ends early fails on the count, and a tail that is not the last node reached
    // fails too. With a count of 0, both head and tail must be null.
    return seen == count && outline.tail == previous;
}

// Every link's predecessor lies before its successor in the number list, which holds every
// task once.
bool NumberListIsSound(const Project& project, int32_t count)
{
    // Two passes are needed: the first records each task's place, and only then can a
    // predecessor's place be compared with its successor's.
    TaskPlaces position(count);
    int32_t at = 0;
    const NumberListNode* last = nullptr;
    for (const NumberListNode* node = project.firstNumber; node; last = node, node = node->next) {
        if (at >= count || !position.Add(node->task, at++))
            return false;
    }
    if (at != count || project.lastNumber != last)
        return false;
    at = 0;
    for (const NumberListNode* node = project.firstNumber; node; node = node->next, ++at) {
        for (const Link* link = node->task->FirstPredecessor(); link; link = link->NextLink()) {
            // With A, B, C at places 0, 1, 2, a link from B to C passes because 1 < 2, while one
            // from C to B fails because 2 >= 1. As every link must run forward, a list that passes
            // has no circular dependencies.
            const int32_t predecessorAt = position.PlaceOf(link->predecessor);
            if (predecessorAt < 0 || predecessorAt >= at)
                return false;
        }
    }
    return true;
}

}  // namespace

Result CheckProjectFileOrders(const Project& project, Task* const* tasks, int32_t count)
{
    // The number list check comes last because it follows the predecessor links of every task.
    if (CheckTaskFileLinks(tasks, count) != 0 || !OutlineIsSound(project.wbsOutline, count) ||
        !OutlineIsSound(project.obsOutline, count) || !NumberListIsSound(project, count))
        return kFileFormatError;
    return 0;
}

Result ResolveCalendarName(const RecordString& name, Calendar*& calendar)
{
    calendar = nullptr;
    // An empty name is no error: it succeeds with a null calendar, and ReadRecord then falls back
    // to the default one.
    if (name.IsEmpty())
        return 0;
    const Result result = GetFilesServices().findOrCreateCalendar(name.Text(), &calendar);
    // Without a calendar library nothing is found or made, but the default calendar is still
    // known by its name.
    Calendar* defaults = DefaultCalendarCell();
    if (result.ok() && !calendar && defaults && CalendarNameEquals(*defaults, name.Text()))
        calendar = defaults;
    return result;
}

void SetProjectSegmentWalker(ProjectSegmentWalker walker) { segmentWalker = walker; }

// ---- The project record body ----

Result Project::WriteRecord(RecordWriter& writer)
{
    uint8_t block[kFixedBlockBytes] = {};
    EncodeFixedBlock(*this, block);
    if (!writer.WriteExact(block, sizeof block))
        return RecordError::BadRecord;
    // The strings carry no names in the file. ReadRecord recognises them by position alone, so
    // this order has to match its names array.
    for (const RecordString* text : {&manager, &projectName, &projectId, &resourceTableFile}) {
        if (const uint16_t result = writer.WriteString(*text))
            return result;
    }
    RecordByteStream poolStream(nullptr, &writer);
    // The pool is handed a function that it can call with its own visitor. The walker then passes
    // this project's segments to that visitor.
    const int16_t pool = calendarPool.Write(poolStream, [this](const CalendarPool::SegmentVisitor& visit) {
        if (segmentWalker)
            segmentWalker(*this, visit);
    });
    if (pool != 0)
        return uint16_t(pool);
    for (const RecordString* text : {&readWritePassword, &readOnlyPassword}) {
        if (const uint16_t result = writer.WriteString(*text))
            return result;
    }
    for (const RecordString& text : overviewNames) {
        if (const uint16_t result = writer.WriteString(text))
            return result;
    }
    for (const RecordString& text : texts) {
        if (const uint16_t result = writer.WriteString(text))
            return result;
    }
    RecordString calendarName;
    if (calendar)
        calendarName = calendar->Name();
    if (const uint16_t result = writer.WriteString(calendarName))
        return result;
    // Only the two ends of each list are stored here, as six 16-bit ordinals in 12 bytes.
    // ResolveListEnds relies on this order: number list, WBS outline, OBS outline, first end
    // before last.
    const Task* ends[6] = {
        firstNumber ? firstNumber->task : nullptr, lastNumber ? lastNumber->task : nullptr,
        RecordOf<Task>(wbsOutline.head),           RecordOf<Task>(wbsOutline.tail),
        RecordOf<Task>(obsOutline.head),           RecordOf<Task>(obsOutline.tail),
    };
    uint8_t numbers[12] = {};
    BlockWriter w(numbers, sizeof numbers);
    for (const Task* end : ends)
        w.Put16(OrdinalOfTask(end));
    if (!writer.WriteExact(numbers, sizeof numbers))
        return RecordError::BadRecord;
    return 0;
}

Result Project::ReadRecord(RecordReader& reader)
{
    uint8_t block[kFixedBlockBytes];
    if (!reader.ReadExact(block, sizeof block))
        return RecordError::BadRecord;
    const FixedBlock fixed = DecodeFixedBlock(block);
    RecordString names[4];
    for (RecordString& text : names) {
        if (const uint16_t result = reader.ReadString(text))
            return result;
    }
    RecordByteStream poolStream(&reader, nullptr);
    // Unlike the parts around it, the pool is read straight into the project, so a failure further
    // on leaves it already replaced.
    if (const int16_t pool = calendarPool.Read(poolStream))
        return uint16_t(pool);
    RecordString passwords[2];
    for (RecordString& text : passwords) {
        if (const uint16_t result = reader.ReadString(text, kMaxStoredPasswordChars))
            return result;
    }
    RecordString overview[kOverviewLines];
    for (RecordString& text : overview) {
        if (const uint16_t result = reader.ReadString(text))
            return result;
    }
    RecordString readTexts[kTexts];
    for (RecordString& text : readTexts) {
        if (const uint16_t result = reader.ReadString(text))
            return result;
    }
    RecordString calendarName;
    if (const uint16_t result = reader.ReadString(calendarName, kMaxCalendarNameChars))
        return result;
    uint8_t numbers[12];
    if (!reader.ReadExact(numbers, sizeof numbers))
        return RecordError::BadRecord;
    Calendar* readCalendar = nullptr;
    if (const uint16_t result = ResolveCalendarName(calendarName, readCalendar))
        return result;

    // Everything else in the record has been read by now, so the assignments from here on cannot
    // stop halfway.
    ApplyFixedBlock(fixed, *this);
    manager = names[0];
    projectName = names[1];
    projectId = names[2];
    resourceTableFile = names[3];
    readWritePassword = passwords[0];
    readOnlyPassword = passwords[1];
    for (int i = 0; i < kOverviewLines; ++i)
        overviewNames[i] = overview[i];
    for (int i = 0; i < kTexts; ++i)
        texts[i] = readTexts[i];
    calendar = readCalendar ? readCalendar : DefaultCalendarCell();
    // The tasks do not exist yet, so the ends stay plain numbers until ResolveListEnds is called.
    BlockReader r(numbers, sizeof numbers);
    for (int16_t& number : listEndNumbers)
        number = r.Get16();
    return 0;
}

// Returns true on failure. A number at or past count is an error, while a negative one just means
// an empty end. The ends are assigned even on failure, so the caller has to discard the project
// then.
bool Project::ResolveListEnds(Task* const* tasks, int32_t count)
{
    bool failed = false;
    auto find = [&](int16_t number) -> Task* {
        if (number < 0)
            return nullptr;
        if (number >= count) {
            failed = true;
            return nullptr;
        }
        return tasks[number];
    };
    Task* ends[6];
    for (int i = 0; i < 6; ++i)
        ends[i] = find(listEndNumbers[i]);
    MarkNetworkChanged();
    // The list nodes are members of the tasks themselves, so these pointers own nothing and last
    // only as long as the tasks.
    firstNumber = ends[0] ? &ends[0]->numberLink : nullptr;
    lastNumber = ends[1] ? &ends[1]->numberLink : nullptr;
    wbsOutline.head = ends[2] ? &ends[2]->wbsNode : nullptr;
    wbsOutline.tail = ends[3] ? &ends[3]->wbsNode : nullptr;
    obsOutline.head = ends[4] ? &ends[4]->obsNode : nullptr;
    obsOutline.tail = ends[5] ? &ends[5]->obsNode : nullptr;
    // The numbers are used up here. A second call would find -1 everywhere and empty all three
    // lists.
    for (int16_t& number : listEndNumbers)
        number = -1;
    return failed;
}

// ---- The project's run of records ----

namespace {

Result WriteTag(RecordWriter& writer, uint8_t tag)
{
    return writer.WriteExact(&tag, 1) ? uint16_t(0) : RecordError::BadRecord;
}

// What a read has built so far; everything is freed unless it is released.
struct PartialProject {
    Project* project = nullptr;
    std::vector<Task*> tasks;

    ~PartialProject()
    {
        for (Task* task : tasks)
            delete task;
        delete project;
    }
    Project* Release()
    {
        Project* done = project;
        project = nullptr;
        // Clearing drops only the pointers. The tasks live on and are reached through the
        // project's sheet list.
        tasks.clear();
        return done;
    }
};

}  // namespace

Result WriteProjectRecords(RecordWriter& writer, Project& project)
{
    // All tasks are numbered before anything is written, because the project record already refers
    // to them. Tasks A, B and C in sheet order get 0, 1 and 2, which are also their positions in
    // the reader's task array.
    int16_t ordinal = 0;
    for (Task* task = project.firstSheet; task; task = task->nextInSheet)
        task->fileOrdinal = ordinal++;
    if (const uint16_t result = WriteTag(writer, ProjectTag::ProjectRecord))
        return result;
    if (const uint16_t result = project.WriteRecord(writer))
        return result;
    for (Task* task = project.firstSheet; task; task = task->nextInSheet) {
        if (const uint16_t result = WriteTag(writer, ProjectTag::TaskRecord))
            return result;
        if (const uint16_t result = task->WriteToFile(writer))
            return result;
        // A link is written right after the task it leads to, so its successor needs no number.
        // For A before B the run is project, task A, task B, link, end.
        for (const Link* link = task->FirstPredecessor(); link; link = link->NextLink()) {
            if (const uint16_t result = WriteTag(writer, ProjectTag::LinkRecord))
                return result;
            if (const uint16_t result = link->WriteRecord(writer))
                return result;
        }
    }
    return WriteTag(writer, ProjectTag::End);
}

// Returns null on every failure with the reason in result. PartialProject frees whatever was built
// up to that point.
Project* ReadProjectRecords(RecordReader& reader, uint16_t& result)
{
    PartialProject partial;
    uint8_t tag = 0;
    if (!reader.ReadExact(&tag, 1)) {
        result = RecordError::BadRecord;
        return nullptr;
    }
    if (tag != ProjectTag::ProjectRecord) {
        result = kFileFormatError;
        return nullptr;
    }
    partial.project = new Project();
    if (!partial.project) {
        result = RecordError::OutOfMemory;
        return nullptr;
    }
    Project& project = *partial.project;
    if ((result = project.ReadRecord(reader)) != 0)
        return nullptr;

    const Task* lastLinkOf = nullptr;  // the task whose links were read last, and its last one
    SingleListNode* lastLink = nullptr;
    for (;;) {
        if (!reader.ReadExact(&tag, 1)) {
            result = RecordError::BadRecord;
            return nullptr;
        }
        if (tag == ProjectTag::End)
            break;
        if (tag == ProjectTag::TaskRecord) {
            // The limit is checked before another task is created, so a damaged run without an end
            // tag cannot grow the list indefinitely.
            if (int32_t(partial.tasks.size()) >= kMaxProjectTasks) {
                result = kFileFormatError;
                return nullptr;
            }
            Task* task = ReadNewTask(&project, reader, result);
            if (!task)
                return nullptr;
            partial.tasks.push_back(task);
        } else if (tag == ProjectTag::LinkRecord) {
            // A link belongs to the task read just before it, so one that comes ahead of the first
            // task has no successor.
            if (partial.tasks.empty()) {
                result = kFileFormatError;
                return nullptr;
            }
            std::unique_ptr<Link> link(new Link());
            if (!link) {
                result = RecordError::OutOfMemory;
                return nullptr;
            }
            if ((result = link->ReadRecord(reader)) != 0)
                return nullptr;
            // The links of a task follow it, so the last one read is the list's end.
            Task& successor = *partial.tasks.back();
            Link* kept = link.release();
            kept->successor = &successor;
            // Remembering the last link keeps the stored order without walking the list for each
            // insertion. A task's first link finds lastLinkOf set to another task or null, and so
            // starts the list.
            successor.predecessors.InsertAfterNoUndo(lastLinkOf == &successor ? lastLink : nullptr, &kept->node);
            lastLinkOf = &successor;
            lastLink = &kept->node;
        } else {
            result = kFileFormatError;
            return nullptr;
        }
    }

    // Sheet order is the order of the records; then the stored neighbours become pointers.
    const int32_t count = int32_t(partial.tasks.size());
    // This pointer stays valid because no task is added to the vector after the loop above.
    Task* const* tasks = partial.tasks.data();
    for (int32_t i = 0; i < count; ++i)
        partial.tasks[std::size_t(i)]->nextInSheet = i + 1 < count ? tasks[i + 1] : nullptr;
    project.firstSheet = count ? tasks[0] : nullptr;
    project.lastSheet = count ? tasks[count - 1] : nullptr;
    // The stored task count is compared first, and on a mismatch the list ends are not resolved at
    // all.
    bool damaged = project.taskCount != count || project.ResolveListEnds(tasks, count);
    // A task links to each predecessor once (the editor refuses a second link): a file with
    // the same link twice is damaged.
    // (The last successor each record number was met as a predecessor of, by number.)
    std::vector<int32_t> lastSuccessor(std::size_t(count), -1);
    // Since i only grows, one array serves all tasks without being reset. If task 5 names
    // predecessor 2 twice, the first exchange returns an older value and leaves 5, and the second
    // returns 5 and marks damage. Task 6 naming 2 afterwards gets 5 back and passes.
    for (int32_t i = 0; i < count && !damaged; ++i) {
        bool outOfRange = false;
        damaged = tasks[i]->ResolveFileLinks(1, tasks, count, &outOfRange) || outOfRange;
        for (Link* link = tasks[i]->FirstPredecessor(); link && !damaged; link = link->NextLink()) {
            const int32_t number = link->predecessorNumber;
            // The order matters: number is used as an index only after ResolvePredecessor has
            // accepted it. A task that is its own predecessor is refused as well.
            damaged = link->ResolvePredecessor(tasks, count) || link->predecessor == tasks[i] ||
                      std::exchange(lastSuccessor[std::size_t(number)], i) == i;
        }
    }
    if (!damaged)
        damaged = CheckTaskFileLinks(tasks, count) != 0;
    // These checks follow the pointers set above, so they run only when every number was resolved.
    if (!damaged)
        damaged = !OutlineIsSound(project.wbsOutline, count) || !OutlineIsSound(project.obsOutline, count) ||
                  !NumberListIsSound(project, count);
    if (damaged) {
        result = kFileFormatError;
        return nullptr;
    }
    result = 0;
    // Release must be the last step, because from here on the caller owns the project and the
    // destructor finds nothing to free.
    return partial.Release();
}
