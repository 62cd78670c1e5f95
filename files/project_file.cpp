/*
 * Writes and reads project files as a run of tagged records, and opens a project into the list of
 * open projects. Saving numbers the tasks and writes the body through the project's locked file.
 * Loading goes from OpenProjectFile through LoadProjectFile to ProjectFileReader, which builds
 * tasks, links and assignments in file order and turns record numbers into pointers only after the
 * last record. Reading the project record may also load or merge the shared resource table, so a
 * failed load has to empty the project first and then roll back the shared state. Files of earlier
 * releases use the same tag loop but hand their records to EarlierProjectRecords.
 */
#include "files/project_file.h"

#include "calendar/calendar.h"
#include "calendar/date_time.h"
#include "core/disk_file.h"
#include "core/res_message.h"
#include "core/undo_manager.h"
#include "files/earlier_project_records.h"
#include "files/file_framing.h"
#include "files/file_kind.h"
#include "files/file_kinds.h"
#include "files/file_password.h"
#include "files/group_project.h"
#include "files/group_records.h"
#include "files/load_rollback.h"
#include "files/locked_document.h"
#include "files/project_file_reader.h"
#include "files/services/file_kind_services.h"
#include "files/services/files_services.h"
#include "files/table_file.h"
#include "files/task_index.h"
#include "frame/services/frame_services.h"
#include "model/disk_record_stream.h"
#include "model/find_or_create.h"
#include "model/link.h"
#include "model/project.h"
#include "model/project_file_record.h"
#include "model/project_list.h"
#include "model/record_stream.h"
#include "model/services/model_services.h"
#include "model/task.h"
#include "model/task_file_record.h"
#include "resource/assignment.h"
#include "resource/distribution_settings.h"
#include "resource/resource_table.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr uint16_t kProjectBackupExtensionId = 1920;
// The Yes and No buttons of a question box, and the No answer.
constexpr uint16_t kYesNoButtons = 4;
constexpr int16_t kNoAnswer = 7;
constexpr uint16_t kTableNotRetrievedQuestionId = 6730;
// Six 32-bit values of 4 bytes each, 6 x 4 = 24. WriteOwnAssignment and ReadOwnAssignment must put
// and get them in the same order.
constexpr std::size_t kOwnAssignmentBytes = 24;
constexpr int16_t kTableFileType = 1;

// ---- The own assignment's record: its work and progress and its baseline span ----

Result WriteOwnAssignment(RecordWriter& writer, const OwnAssignment& own)
{
    uint8_t block[kOwnAssignmentBytes];
    BlockWriter w(block, sizeof block);
    w.Put32(own.ActualWorkMinutes());
    w.Put32(own.RemainingWorkMinutes());
    w.Put32(own.ActualStart());
    w.Put32(own.CompletedThrough());
    w.Put32(own.BaselineStart());
    w.Put32(own.BaselineFinish());
    // ReadError also stands for a failed write here; the caller sees just a nonzero result and
    // stops.
    return writer.WriteExact(block, sizeof block) ? FileResult::Ok : FileResult::ReadError;
}

// The file holds actual and remaining work while the model takes total and completed: 120 actual
// and 360 remaining become a total of 480 with 120 completed.
Result ReadOwnAssignment(RecordReader& reader, OwnAssignment& own)
{
    uint8_t block[kOwnAssignmentBytes];
    if (!reader.ReadExact(block, sizeof block))
        return FileResult::ReadError;
    BlockReader r(block, sizeof block);
    const int32_t actual = r.Get32();
    const int32_t remaining = r.Get32();
    const DateTime actualStart = r.Get32();
    const DateTime completedThrough = r.Get32();
    const DateTime baselineStart = r.Get32();
    const DateTime baselineFinish = r.Get32();
    // The sum is formed in 64 bits because two valid halves can overflow 32: 2,000,000,000 +
    // 200,000,000 is above 2,147,483,647 and is refused as damaged. Nothing has been stored in the
    // assignment at this point.
    if (actual < 0 || remaining < 0 || int64_t(actual) + remaining > INT32_MAX)
        return FileResult::FormatError;
    own.SetTotalMinutes(actual + remaining);
    own.SetCompletedMinutes(actual);
    own.SetProgress(actualStart, completedThrough);
    own.LoadBaselineSpan(baselineStart, baselineFinish);
    return FileResult::Ok;
}

// ---- Writing ----

Result WriteProjectBody(RecordWriter& out, Project& project, int16_t format)
{
    // From here the first nonzero result skips every later step, loops included, and is returned
    // as it is. The order is what the reader demands: signature, project record, then the rest.
    uint16_t result = WriteRecordTag(out, ProjectFileTag::Signature);
    if (!result)
        result = WriteFileSignature(out, kProjectSignature);
    if (!result)
        result = WriteRecordTag(out, ProjectFileTag::Project);
    if (!result)
        result = project.WriteRecord(out);
    // Group members and task origins may come anywhere after the project record, since the reader
    // just checks that it has seen one; they are read back in the order written.
    for (SingleListNode* node = project.groupMembers.Head(); node && !result; node = node->next) {
        result = WriteRecordTag(out, ProjectFileTag::GroupMember);
        if (!result)
            result = GroupMember::OfNode(node)->Write(out);
    }
    for (SingleListNode* node = project.taskOrigins.Head(); node && !result; node = node->next) {
        result = WriteRecordTag(out, ProjectFileTag::TaskOrigin);
        if (!result)
            result = TaskOrigin::OfNode(node)->Write(out);
    }
    ProjectCalendars* calendars = CalendarsOfProject(&project);
    // A task's record comes before its links and assignments because those records do not name
    // their task: the reader attaches them to the task it read last.
    for (Task* task = project.firstSheet; task && !result; task = task->nextInSheet) {
        result = WriteRecordTag(out, ProjectFileTag::Task);
        if (!result)
            result = task->WriteToFile(out);
        // A link is written once, under its successor, by walking predecessor links only. The
        // reader sets the successor from the current task.
        for (const Link* link = task->FirstPredecessor(); link && !result; link = link->NextLink()) {
            result = WriteRecordTag(out, ProjectFileTag::Link);
            if (!result)
                result = link->WriteRecord(out);
        }
        if (!result)
            result = WriteRecordTag(out, ProjectFileTag::OwnAssignment);
        if (!result)
            result = WriteOwnAssignment(out, task->ownAssignment);
        // Entries that are not resource assignments are passed over and leave no record. The
        // task's own assignment has its own tag above.
        for (TaskAssignment* each = task->FirstRealAssignment(); each && !result; each = each->nextAssignment) {
            const auto* assignment = AsResourceAssignment(each);
            if (!assignment)
                continue;
            result = WriteRecordTag(out, ProjectFileTag::Assignment);
            if (!result)
                result = assignment->Write(out, format, calendars, false);
        }
    }
    // The end tag is written only when everything before it succeeded.
    if (!result)
        result = WriteRecordTag(out, ProjectFileTag::End);
    return result;
}

// ---- Reading ----

class ProjectFileReader final : public TaggedRecordHandler {
public:
    // Holds references to the reader, project and table, so these must outlive it. A null path
    // becomes an empty one.
    ProjectFileReader(win::HWND owner, RecordReader& reader, const char* path, Project& project, ResourceTable& table)
        : owner_(owner), reader_(reader), path_(path ? path : ""), project_(project), table_(table)
    {}

    // Works in stages: all records, then the numbers they hold, then, for an earlier file, the
    // progress, which needs the resolved project. Any failure empties the project before
    // returning, so callers never see a half-linked one. Meant for one call, as the members keep
    // the state of the file read.
    ProjectFileReadResult Read()
    {
        read_.result = ReadRecords();
        if (read_.result == 0)
            read_.result = earlier_ ? ResolveEarlier() : Resolve();
        if (read_.result == 0 && earlier_)
            earlier_->ApplyProgress();
        if (read_.result != 0)
            DiscardProjectContents(project_);
        read_.version = version_;
        return read_;
    }

private:
    Result ReadRecords() { return ReadTaggedRecords(reader_, *this); }

    // A nonnull earlier_ is what later sends every record to ReadEarlierRecord and picks
    // ResolveEarlier. A version that is neither earlier nor the current one is refused before any
    // record is read.
    Result StartVersion(int16_t version) override
    {
        version_ = version;
        if (IsEarlierProjectVersion(version))
            earlier_ = std::make_unique<EarlierProjectRecords>(version, project_);
        else if (version != kCurrentFileVersion)
            return FileResult::FormatError;
        return FileResult::Ok;
    }

    // A file that reaches its end without a project record is damaged, even if every tag in it was
    // readable.
    Result End() override { return sawProject_ ? FileResult::Ok : FileResult::FormatError; }

    Result Record(uint8_t tag) override
    {
        if (earlier_)
            return ReadEarlierRecord(tag);
        switch (tag) {
        case ProjectFileTag::Project:
            return ReadProject();
        case ProjectFileTag::Task:
            return ReadTask();
        case ProjectFileTag::Link:
            return ReadLink();
        case ProjectFileTag::OwnAssignment:
            // Without a task read before it, the record belongs to nothing and the file is
            // refused.
            return current_ ? ReadOwnAssignment(reader_, current_->ownAssignment) : Result(FileResult::FormatError);
        case ProjectFileTag::Assignment:
            return ReadAssignment();
        case ProjectFileTag::GroupMember:
            return ReadMember();
        case ProjectFileTag::TaskOrigin:
            return ReadOrigin();
        default:
            return FileResult::FormatError;  // the old-version records, or no tag at all
        }
    }

    // The records of an earlier release's file, by their tags.
    Result ReadEarlierRecord(uint8_t tag)
    {
        switch (tag) {
        case ProjectFileTag::Project: {
            // A second project record would overwrite a project that already has tasks, so it
            // counts as damage.
            if (sawProject_)
                return FileResult::FormatError;
            if (const uint16_t result = earlier_->ReadProject(reader_))
                return result;
            sawProject_ = true;
            if (const uint16_t result = RetrieveTable())
                return result;
            // Must follow RetrieveTable, which may replace the stored table name with that of the
            // table in use.
            TakeCalendarOfTable();
            return FileResult::Ok;
        }
        case ProjectFileTag::Task: {
            if (!sawProject_ || project_.taskCount >= kMaxProjectTasks)
                return FileResult::FormatError;
            Task* task = nullptr;
            // The reader can hand back a task along with a result, so the current task moves on
            // whenever there is one and the result is returned separately.
            const uint16_t result = earlier_->ReadTask(reader_, task);
            if (task)
                current_ = task;
            return result;
        }
        case ProjectFileTag::Link:
            return current_ ? earlier_->ReadLink(reader_, *current_) : Result(FileResult::FormatError);
        case ProjectFileTag::Assignment:
            return current_ ? earlier_->ReadAssignment(reader_, *current_) : Result(FileResult::FormatError);
        case ProjectFileTag::OldNoteLine:
            return current_ ? earlier_->ReadNoteLine(reader_, *current_) : Result(FileResult::FormatError);
        case ProjectFileTag::OldWbs:
            return sawProject_ ? earlier_->ReadWbs(reader_) : Result(FileResult::FormatError);
        case ProjectFileTag::GroupMember:
            return sawProject_ ? earlier_->ReadMember(reader_) : Result(FileResult::FormatError);
        case ProjectFileTag::TaskOrigin:
            return sawProject_ ? earlier_->ReadOrigin(reader_) : Result(FileResult::FormatError);
        default:
            return FileResult::FormatError;
        }
    }

    // An earlier project takes the calendar named as its table file is (without directory,
    // cut to 34 characters), when the calendar library has one.
    void TakeCalendarOfTable()
    {
        constexpr std::size_t kCalendarNameChars = 34;
        if (project_.resourceTableFile.IsEmpty())
            return;
        std::string name = project_.resourceTableFile.Text();
        // Backslash, slash and colon all end the directory part: "C:\PLANS\NORTH.TBL" and
        // "C:NORTH.TBL" both give "NORTH.TBL". The extension stays part of the name looked up, and
        // a name without a separator is used whole.
        const std::size_t separator = name.find_last_of("\\/:");
        if (separator != std::string::npos)
            name = name.substr(separator + 1);
        name = name.substr(0, kCalendarNameChars);
        if (Calendar* calendar = GetFilesServices().findCalendar(name.c_str()))
            project_.calendar = calendar;
    }

    Result ResolveEarlier()
    {
        if (const uint16_t result = earlier_->Resolve())
            return result;
        // Tasks of earlier files are not entered in index_, so the array that the order check
        // needs is collected from the sheet list.
        std::vector<Task*> sheet;
        for (Task* task = project_.firstSheet; task; task = task->nextInSheet)
            sheet.push_back(task);
        return CheckProjectFileOrders(project_, sheet.data(), int32_t(sheet.size()));
    }

    Result ReadProject()
    {
        // Version 0 means no signature has been met yet; the layout of the project record depends
        // on it.
        if (version_ == 0 || sawProject_)
            return FileResult::FormatError;
        if (const uint16_t result = project_.ReadRecord(reader_))
            return result;
        sawProject_ = true;
        // The index is started with the task count stored in the record. The field is then set
        // back to 0 because ReadTask counts up as it links each task, so it always matches the
        // sheet list.
        if (const uint16_t result = index_.Start(project_.taskCount))
            return result;
        project_.taskCount = 0;
        // Passwords come before the table: a refused password ends the load before the shared
        // resource table is touched.
        if (const uint16_t result = CheckPasswords())
            return result;
        return RetrieveTable();
    }

    Result CheckPasswords()
    {
        return CheckFilePasswords(path_.c_str(), project_.readWritePassword, project_.readOnlyPassword,
                                  read_.readOnlyByPassword);
    }

    // Replacing the shared table would pull resources away from assignments of projects already
    // open, so it is offered only when none of their tasks has any. The project being loaded has
    // no tasks yet at this point.
    bool TableMayBeReplaced() const
    {
        const ProjectList* open = OpenProjects();
        return !open || !open->AnyTaskHasAssignments();
    }

    // Brings the shared table in line with the one the project names. No name, or the name of the
    // table already loaded, needs nothing. A load error, a missing file and a cancelled choice all
    // end at the same question, where No cancels the project load and any other answer continues
    // with the table in use.
    Result RetrieveTable()
    {
        if (project_.resourceTableFile.IsEmpty())
            return FileResult::Ok;
        const char* stored = project_.resourceTableFile.Text();
        if (!table_.FileName().IsEmpty() && SameFileName(stored, table_.FileName().Text()))
            return FileResult::Ok;
        std::string found;
        // Starts as Cancelled so that a file not found and a cancelled choice count as "not
        // loaded" without a branch of their own.
        uint16_t loaded = FileResult::Cancelled;
        bool merged = false;
        if (LocateFile(stored, path_.c_str(), found)) {
            int16_t mode = MergeAnswer::Replace;
            // An unnamed table without resources has nothing to lose, so it is replaced without
            // asking.
            if (!table_.FileName().IsEmpty() || table_.ResourceCount() > 0) {
                mode = GetFilesServices().askMergeOrReplace(found.c_str(), TableMayBeReplaced(), kTableFileType);
            }
            if (mode != MergeAnswer::Cancel) {
                merged = mode == MergeAnswer::Merge;
                loaded = LoadTableFile(owner_, found.c_str(), table_, merged);
            }
        }
        if (loaded == FileResult::Ok) {
            // After a merge the table in memory is no longer the stored file, so the project takes
            // the shared table's name. Clearing tableAsStored makes LoadProjectFile leave the
            // project marked unsaved.
            if (merged) {
                project_.resourceTableFile = table_.FileName();
                read_.tableAsStored = false;
            } else if (table_.file.KeepOpen() && !table_.file.IsReadOnly()) {
                if (const FileKind* tableKind = GetFileKind(FileKindId::Table))
                    tableKind->WarnRemovableMedia(found.c_str(), false);
            }
            return FileResult::Ok;
        }
        // Not asked while message boxes are silenced (a batch): the load goes on.
        if (AskQuestionArg(kTableNotRetrievedQuestionId, found.c_str(), kYesNoButtons, owner_) == kNoAnswer)
            return FileResult::Cancelled;
        project_.resourceTableFile = table_.FileName();
        read_.tableAsStored = false;
        return FileResult::Ok;
    }

    Result ReadTask()
    {
        if (!sawProject_)
            return FileResult::FormatError;
        if (index_.Count() >= kMaxProjectTasks)
            return FileResult::FormatError;
        uint16_t result = 0;
        Task* task = ReadNewTask(&project_, reader_, result);
        if (!task)
            return result ? result : FileResult::OutOfMemory;
        // Until it is linked into the sheet list the task is owned here and must be deleted on
        // failure; afterwards DiscardProjectContents reaches it through the list.
        if ((result = index_.Enter(task)) != 0) {
            delete task;
            return result;
        }
        if (project_.lastSheet)
            project_.lastSheet->nextInSheet = task;
        else
            project_.firstSheet = task;
        project_.lastSheet = task;
        ++project_.taskCount;
        current_ = task;
        // The tails restart with each task: its first link has no predecessor in the chain, and
        // its first assignment hangs behind the task's own assignment. Leaving either from the
        // previous task would chain records across tasks.
        lastLink_ = nullptr;
        lastAssignment_ = &task->ownAssignment;
        return FileResult::Ok;
    }

    Result ReadLink()
    {
        if (!current_)
            return FileResult::FormatError;
        // The pointer owns the link until its record is read completely, so a damaged record frees
        // it. The predecessor is still just a number here, because its task may come later in the
        // file.
        std::unique_ptr<Link> link(new Link());
        if (!link)
            return FileResult::OutOfMemory;
        if (const uint16_t result = link->ReadRecord(reader_))
            return result;
        Link* kept = link.release();
        kept->successor = current_;
        current_->predecessors.InsertAfterNoUndo(lastLink_, &kept->node);
        lastLink_ = &kept->node;
        return FileResult::Ok;
    }

    Result ReadAssignment()
    {
        if (!current_)
            return FileResult::FormatError;
        std::unique_ptr<Assignment> assignment(new Assignment(current_));
        if (!assignment)
            return FileResult::OutOfMemory;
        if (const uint16_t result = assignment->Read(reader_, kFileFormatNumber, CalendarsOfProject(&project_), false))
            return result;
        Assignment* kept = assignment.release();
        // The new assignment ends the chain until the next one is hung on it;
        // DiscardProjectContents follows this chain to its null end.
        kept->nextAssignment = nullptr;
        lastAssignment_->nextAssignment = kept;
        kept->task = current_;
        lastAssignment_ = kept;
        return FileResult::Ok;
    }

    Result ReadMember()
    {
        if (!sawProject_)
            return FileResult::FormatError;
        auto member = std::make_unique<GroupMember>();
        if (const uint16_t result = member->Read(reader_))
            return result;
        // Ownership passes to the project's list only once the record is complete, so
        // FreeGroupLists never meets a half-read member.
        AppendGroupMember(project_, member.release());
        return FileResult::Ok;
    }

    Result ReadOrigin()
    {
        if (!sawProject_)
            return FileResult::FormatError;
        auto origin = std::make_unique<TaskOrigin>();
        if (const uint16_t result = origin->Read(reader_))
            return result;
        AppendTaskOrigin(project_, origin.release());
        return FileResult::Ok;
    }

    // Every record number becomes the task it names; a number that names none, a link to its
    // own task or a second link from the same predecessor is a damaged file.
    Result Resolve()
    {
        if (const uint16_t result = index_.Finish())
            return result;
        const int32_t count = index_.Count();
        Task* const* tasks = index_.Tasks();
        if (project_.ResolveListEnds(tasks, count))
            return FileResult::FormatError;
        // (The last successor each record number was met as a predecessor of, by number.)
        std::vector<int32_t> lastSuccessor(std::size_t(count), -1);
        for (int32_t i = 0; i < count; ++i) {
            Task* task = tasks[i];
            bool outOfRange = false;
            // Damage shows in two ways, a nonzero result or the outOfRange flag, and either one
            // refuses the file.
            if (task->ResolveFileLinks(1, tasks, count, &outOfRange) || outOfRange)
                return FileResult::FormatError;
            for (Link* link = task->FirstPredecessor(); link; link = link->NextLink()) {
                const int32_t number = link->predecessorNumber;
                // The order of the tests matters: the number indexes lastSuccessor only after
                // ResolvePredecessor has accepted it. Duplicates are found in one pass: if task 5
                // has two links from task 2, the first exchange stores 5 and returns an older
                // value, the second returns 5 and equals i. The initial -1 never matches a task.
                if (link->ResolvePredecessor(tasks, count) || link->predecessor == task ||
                    std::exchange(lastSuccessor[std::size_t(number)], i) == i)
                    return FileResult::FormatError;
            }
        }
        if (const uint16_t result = CheckProjectFileOrders(project_, tasks, count))
            return result;
        // The pointers have just been set, so anything derived from the network or the task keys
        // beforehand no longer holds.
        project_.MarkNetworkChanged();
        project_.taskKeys.Forget();
        return FileResult::Ok;
    }

    win::HWND owner_;
    RecordReader& reader_;
    std::string path_;
    Project& project_;
    ResourceTable& table_;
    ProjectFileReadResult read_;
    int16_t version_ = 0;
    bool sawProject_ = false;
    // Tasks by record number, for current-version files only.
    TaskIndex index_;
    // The task read last, to which link, assignment and own-assignment records are attached; null
    // until the first task. The sheet list owns it.
    Task* current_ = nullptr;
    // Tail of the current task's predecessor list, so that links keep their file order without a
    // walk for each record.
    SingleListNode* lastLink_ = nullptr;
    TaskAssignment* lastAssignment_ = nullptr;
    std::unique_ptr<EarlierProjectRecords> earlier_;
};

// Switches the distribution model's loading mode on for as long as it lives.
class LoadInProgress {
public:
    LoadInProgress() : saved_(GetDistributionSettings().loadInProgress)
    {
        GetDistributionSettings().loadInProgress = 1;
    }
    // Puts back the earlier value rather than 0, so an inner load ending does not switch the mode
    // off for an outer one. It also runs on every failure path.
    ~LoadInProgress() { GetDistributionSettings().loadInProgress = saved_; }
    LoadInProgress(const LoadInProgress&) = delete;
    LoadInProgress& operator=(const LoadInProgress&) = delete;

private:
    uint8_t saved_;
};

// Marks unsaved each open project that uses the calendar, itself or through a task, and the shared
// table if a resource uses it. Both searches stop at the first use, since one is enough. A null
// calendar changes nothing.
void MarkCalendarUsersChanged(const Calendar* calendar)
{
    if (!calendar)
        return;
    if (ProjectList* open = OpenProjects()) {
        for (Project* project = open->first; project; project = project->next) {
            bool uses = project->calendar == calendar;
            for (Task* task = project->firstSheet; task && !uses; task = task->nextInSheet)
                uses = task->calendar == calendar;
            if (uses)
                project->SetSaved(false);
        }
    }
    if (ResourceTable* table = ResourceTable::Global()) {
        for (Resource* resource = table->FirstInList(); resource; resource = resource->NextInList()) {
            if (resource->calendar == calendar) {
                table->SetSaved(false);
                break;
            }
        }
    }
}

}  // namespace

// The loading mode covers the whole read, resolving and discarding included. On failure the
// project comes back emptied, while additions to the shared table and calendars are left for the
// caller to undo.
ProjectFileReadResult ReadProjectFileRecords(win::HWND owner, RecordReader& reader, const char* path, Project& project,
                                             ResourceTable& table)
{
    LoadInProgress loading;
    return ProjectFileReader(owner, reader, path, project, table).Read();
}

// Frees tasks with their assignments and leaves the project empty but usable. It can run twice, as
// it does when a load fails inside the reader and OpenProjectFile discards again: the second pass
// finds no tasks.
void DiscardProjectContents(Project& project)
{
    for (Task* task = project.firstSheet; task;) {
        Task* next = task->nextInSheet;
        for (TaskAssignment* each = task->FirstRealAssignment(); each;) {
            TaskAssignment* following = each->nextAssignment;
            delete each;
            each = following;
        }
        // The chain behind the own assignment has just been freed; without this the task would be
        // deleted while still pointing at it.
        task->ownAssignment.nextAssignment = nullptr;
        delete task;
        task = next;
    }
    project.firstSheet = project.lastSheet = nullptr;
    // These heads, tails and the active task point at tasks that are now deleted.
    project.firstNumber = project.lastNumber = nullptr;
    project.wbsOutline.head = project.wbsOutline.tail = nullptr;
    project.obsOutline.head = project.obsOutline.tail = nullptr;
    project.activeTask = nullptr;
    project.taskCount = 0;
    project.MarkNetworkChanged();
    project.taskKeys.Forget();
    FreeGroupLists(project);
}

Result SaveProjectFile(const char* name, Project& project, ResourceTable& table, bool saveAs, int16_t format)
{
    // Kept because the revision is raised before the records are written, as the file must hold
    // the new number. Revision 7 is written as 8, and if the save fails the project goes back to 7
    // with its old date.
    const int16_t keptRevision = project.revision;
    const DateTime keptRevisionDate = project.revisionDate;
    const uint16_t result =
        SaveLockedDocument(project.file, name, saveAs, kProjectBackupExtensionId, ".KP$", [&](RecordWriter& out) {
            int16_t ordinal = 0;
            // Record numbers are sheet positions from 0, matching the array the reader resolves
            // them against: three tasks get 0, 1 and 2 and the count becomes 3. This must be done
            // before any record is written.
            for (Task* task = project.firstSheet; task; task = task->nextInSheet)
                task->fileOrdinal = ordinal++;
            project.taskCount = ordinal;
            project.revision = int16_t(keptRevision + 1);
            project.revisionDate = NowAsDateMinutes();
            project.resourceTableFile = table.FileName();
            // A password that cannot be kept as its hash is never written in the clear.
            if (!UpgradePassword(project.readWritePassword) || !UpgradePassword(project.readOnlyPassword))
                return Result(FileResult::ReadError);
            return WriteProjectBody(out, project, format);
        });
    if (result != 0) {
        project.revision = keptRevision;
        project.revisionDate = keptRevisionDate;
        return result;
    }
    // Reached only after the new file is in place, so a failed save leaves the project's saved
    // state alone.
    project.SetSaved(true);
    return FileResult::Ok;
}

Result LoadProjectFile(win::HWND owner, const char* name, Project& project, ResourceTable& table)
{
    bool readOnly = false;
    uint16_t opened = 0;
    std::unique_ptr<DiskFile> stream = OpenLockedDocument(project.file, name, readOnly, opened);
    if (!stream)
        return opened;
    ResetCreateMissingAnswers();
    DiskRecordStream in(*stream);
    // Has to be made before reading starts, since it notes the resources, calendars and flags as
    // they are now.
    LoadRollback rollback(table);
    const ProjectFileReadResult read = ReadProjectFileRecords(owner, in, name, project, table);
    if (read.result != 0) {
        (void)stream->Close();  // only read
        project.file.ClearReadOnly();
        // Undo expects the project's tasks to be gone, as they may point at the resources and
        // calendars it removes; the reader has emptied the project by the time it returns a
        // failure.
        rollback.Undo();
        // A file that ends inside a record is damaged, not unreadable.
        return read.result == FileResult::ReadError && in.EndedInsideARecord() ? FileResult::FormatError : read.result;
    }
    KeepLoadedDocument(project.file, name, std::move(stream), readOnly, read.readOnlyByPassword);
    project.scheduleFlags |= Project::kNeedsSchedule | Project::kNeedsFullRecalculation;
    // The project counts as saved only if saving it would bring nothing new: a file of an earlier
    // version, or one whose table name was changed during the load, starts out unsaved.
    project.SetSaved(read.version == kCurrentFileVersion && read.tableAsStored);
    project.activeTask = project.firstSheet;
    return FileResult::Ok;
}

Result OpenProjectFile(win::HWND owner, const char* name)
{
    ResourceTable* table = ResourceTable::Global();
    ProjectList* open = OpenProjects();
    if (!table || !open)
        return FileResult::OutOfMemory;
    auto project = std::unique_ptr<Project>(new Project());
    if (!project)
        return FileResult::OutOfMemory;
    UndoManager* undo = UndoManager::Instance();
    // The early returns above come before this, so they need no Enable. Any return added below
    // must enable undo again.
    if (undo)
        undo->DisableAndClear();
    // Set before the load, because LoadProjectFile opens and keeps the document through this same
    // locked file.
    project->file.SetKeepOpen(GetGlobalPreferences().lockProjects != 0);
    uint16_t result = LoadProjectFile(owner, name, *project, *table);
    if (result == 0) {
        // From here the list holds the project, no longer the local pointer. It joins the list
        // only after a complete load, so the table questions asked during loading do not count it
        // among the open projects.
        Project* opened = project.release();
        open->Add(opened);
        open->active = opened;
        opened->activeTask = opened->firstSheet;
        // Members are opened only when the group itself is in the list and active. If one fails,
        // the group is taken out again and the first remaining project becomes active.
        if ((opened->projectFlags & Project::kGroupProject) != 0 && opened->groupMembers.Count() > 0)
            result = OpenGroupMembers(owner, *opened);
        if (result == 0) {
            opened->Schedule();
        } else {
            // The group goes again, and with it the member files its records hold.
            open->Remove(opened);
            open->active = open->first;
        }
    } else {
        DiscardProjectContents(*project);
    }
    if (undo)
        undo->Enable();
    return result;
}

// Fills in the function pointers through which other layers reach this code without including it.
// The findCalendar and askMergeOrReplace entries that the reader calls are not set here.
void RegisterFilesServices()
{
    FilesServices& files = GetFilesServices();
    files.markCalendarUsersChanged = MarkCalendarUsersChanged;
    files.clearGroupLists = FreeGroupLists;
    GetFileKindServices().saveGroupProject = SaveGroupProject;
    files.createFormulaFileKind = CreateFormulaFileKind;
    files.destroyFormulaFileKind = DestroyFormulaFileKind;
}
