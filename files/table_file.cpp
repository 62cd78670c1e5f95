/*
 * Reads and writes resource tables as a sequence of tagged records, either replacing a table or
 * merging a file's resources into it. LoadTableFile opens the file and gives its record stream to
 * TableFileReader, which hands itself to ReadTaggedRecords as the handler of versions and records.
 * The version chooses the path: current records are read directly, earlier ones through
 * EarlierTableRecords, which is committed or abandoned at the end. Both paths meet in TakeResource
 * and share sawTable_, which keeps resources from being accepted too early. SaveTableFile writes
 * the current form only.
 */
#include "files/table_file.h"

#include "core/disk_file.h"
#include "files/earlier_table_records.h"
#include "files/file_framing.h"
#include "files/file_password.h"
#include "files/locked_document.h"
#include "files/table_file_reader.h"
#include "model/disk_record_stream.h"
#include "model/find_or_create.h"
#include "model/project.h"
#include "model/project_list.h"
#include "core/res_message.h"
#include "resource/inflation_schedule.h"
#include "resource/record_byte_stream.h"
#include "resource/resource_table.h"

#include <memory>
#include <strings.h>

namespace {

constexpr uint16_t kTableBackupExtensionId = 1921;

// A merged resource of the same Res ID takes the file's data, its RBS Code and its name; its
// Res ID and Text stay.
void TakeResourceData(Resource& into, const Resource& from)
{
    // The file's number may already be in use in this table, which is why TakeResource checks for
    // a clash after this copy.
    into.number = from.number;
    into.cost = from.cost;
    into.overtimeCost = from.overtimeCost;
    into.availability = from.availability;
    into.defaultRate = from.defaultRate;
    for (int i = 0; i < 5; ++i) {
        into.userCosts[i] = from.userCosts[i];
        into.numbers[i] = from.numbers[i];
    }
    into.type = from.type;
    into.workUnit = from.workUnit;
    into.availabilityUnit = from.availabilityUnit;
    into.inflationLetter = from.inflationLetter;
    into.calendar = from.calendar;
    into.rbsCode = from.rbsCode;
    into.name = from.name;
}

// The last resource of the table with that Res ID, letters compared in either case.
Resource* LastWithResId(const ResourceTable& table, const char* resId)
{
    // The search goes on after a match: with "ANNA" and later "Anna" in the table, "anna" finds
    // the second.
    Resource* found = nullptr;
    for (Resource* r = table.FirstInList(); r; r = r->NextInList())
        if (strcasecmp(r->resId.Text(), resId) == 0)
            found = r;
    return found;
}

bool NumberHeldByAnother(const ResourceTable& table, const Resource& resource)
{
    // The resource itself is left out by its address, so the question can be asked once it is
    // already in the list.
    for (Resource* r = table.FirstInList(); r; r = r->NextInList())
        if (r != &resource && r->number == resource.number)
            return true;
    return false;
}

// Serves a single Read: sawTable_, readCount_ and last_ gather state over the records and are not
// reset.
class TableFileReader final : public TaggedRecordHandler {
public:
    // bytes_ wraps the same reader, so tags taken from reader_ and contents taken through bytes_
    // advance one common position. A null path is kept as empty text.
    TableFileReader(RecordReader& reader, const char* path, ResourceTable& table, bool merge)
        : reader_(reader), bytes_(reader), path_(path ? path : ""), table_(table), merge_(merge)
    {}

    TableFileReadResult Read()
    {
        read_.result = ReadRecords();
        // Only a replacing read of the current version resolves the outline here, once all
        // resources are linked. A failure counts as a failed read and empties the table below.
        if (!read_.result && !merge_ && !earlier_)
            read_.result = table_.ResolveOutline();
        // Exactly one of Commit and Abandon runs for an earlier file, and it runs before the table
        // may be cleared.
        if (earlier_ && !read_.result)
            earlier_->Commit(table_);
        else if (earlier_)
            earlier_->Abandon(table_);
        // A failed replace leaves an empty table instead of a half-read one. A failed merge is not
        // cleared, because the table also holds the resources it had before.
        if (read_.result && !merge_)
            table_.Clear();
        read_.version = version_;
        return read_;
    }

private:
    Result ReadRecords() { return ReadTaggedRecords(reader_, *this); }

    Result StartVersion(int16_t version) override
    {
        version_ = version;
        if (IsEarlierTableVersion(version))
            StartEarlier();
        else if (version != kCurrentFileVersion)
            return FileResult::FormatError;
        return FileResult::Ok;
    }

    // A file that ends without a table record, or what stands in for one in earlier versions, is
    // refused.
    Result End() override { return sawTable_ ? FileResult::Ok : FileResult::FormatError; }

    Result Record(uint8_t tag) override
    {
        // Earlier files use a tag set of their own, so the tag must not reach the switch below.
        if (earlier_)
            return ReadEarlierRecord(tag);
        switch (tag) {
        case TableFileTag::Table:
            // version_ is still 0 when a table record comes before any version; such a file is
            // refused.
            return version_ == kCurrentFileVersion ? ReadTableRecord() : Result(FileResult::FormatError);
        case TableFileTag::Resource:
            return ReadResource();
        case TableFileTag::Inflation:
            return ReadInflation();
        default:
            return FileResult::FormatError;
        }
    }

    // An earlier release's table has no current table record; a replace empties the table
    // here and keeps its other settings. Versions 32 and 33 have no table record at all.
    void StartEarlier()
    {
        earlier_ = std::make_unique<EarlierTableRecords>(version_, path_.c_str());
        if (!merge_)
            table_.Clear();
        // Versions up to 33 may start with resources at once, and a header in them is refused as a
        // second one. In later ones the flag stays false until OldHeader is read.
        sawTable_ = version_ <= 33;
    }

    Result ReadEarlierRecord(uint8_t tag)
    {
        constexpr uint8_t kHours = 2, kDays = 3, kDayBits = 4, kExceptions = 6, kRates = 7, kDates = 8;
        switch (tag) {
        case TableFileTag::OldHeader:
            if (sawTable_)
                return FileResult::FormatError;
            sawTable_ = true;
            return earlier_->ReadHeader(reader_);
        case kHours:
            return earlier_->ReadWorkingHours(reader_);
        case kDays:
            return earlier_->ReadWorkingDays(reader_);
        case kDayBits:
            return earlier_->ReadDayBits(reader_);
        case TableFileTag::Resource: {
            if (!sawTable_ || ReachedLimit())
                return FileResult::FormatError;
            uint16_t result = 0;
            // When no resource comes back, result carries the error code to pass on.
            std::unique_ptr<Resource> resource = earlier_->ReadResource(reader_, result);
            if (!resource)
                return result;
            TakeResource(std::move(resource));
            return FileResult::Ok;
        }
        case kExceptions:
            // Exception days belong to the resource read just before them; in a merge that can be
            // a resource the table already had. Before the first resource there is nothing to
            // attach them to.
            return last_ ? earlier_->ReadExceptionDays(reader_, *last_) : Result(FileResult::FormatError);
        case kRates:
            return earlier_->ReadInflationRates(reader_);
        case kDates:
            return earlier_->ReadInflationDates(reader_);
        default:
            return FileResult::FormatError;
        }
    }

    // readCount_ grows only where TakeResource links straight into the list; where it uses
    // table_.Append, in a merge or an earlier file, readCount_ stays 0.
    bool ReachedLimit() const { return table_.ResourceCount() + readCount_ >= kMaxTableResources; }

    // The resource read joins the table: appended (replacing, or merging one of a new Res ID)
    // or taken over by the resource of its Res ID (merging); that one counts as read.
    void TakeResource(std::unique_ptr<Resource> resource)
    {
        // A plain replace trusts the file's order and numbers: the resource is linked at the end
        // of the base list, with no number check. The table's list holds it from here on.
        if (!merge_ && !earlier_) {
            last_ = resource.release();
            table_.LSingleList::Append(&last_->link, nullptr, 0);
            ++readCount_;
            return;
        }
        // Without merging there is no search, so resources of an earlier file are appended even
        // when two share a Res ID.
        Resource* target = merge_ ? LastWithResId(table_, resource->resId.Text()) : nullptr;
        // The data is copied into the table's resource, and the one read is destroyed when this
        // method returns.
        if (target) {
            TakeResourceData(*target, *resource);
        } else {
            target = resource.release();
            target->rbs.Init();
            table_.Append(target);
        }
        // Tested on target, since resource is empty after release. If the table holds numbers 1 to
        // 3 and the newcomer brings 2, the newcomer gets the new number and the old holder keeps
        // 2.
        if (NumberHeldByAnother(table_, *target))
            target->number = table_.AssignNextNumber();
        // Remembered for the exception days that may follow.
        last_ = target;
    }

    Result ReadTableRecord()
    {
        if (version_ == 0 || sawTable_)
            return FileResult::FormatError;
        // Read into a table of its own: a merge needs only its passwords, and a replace takes over
        // its settings only after the password check has passed.
        ResourceTable read;
        if (const uint16_t result = read.ReadTableRecord(bytes_, kCurrentFileVersion))
            return result;
        if (const uint16_t result = CheckFilePasswords(path_.c_str(), read.readWritePassword, read.readOnlyPassword,
                                                       read_.readOnlyByPassword))
            return result;
        // Opens the way for resources and makes a second table record an error.
        sawTable_ = true;
        if (!merge_) {
            table_.Clear();
            table_.TakeRecordSettings(read);
            table_.SetIdSeed("");
        }
        return FileResult::Ok;
    }

    Result ReadResource()
    {
        if (!sawTable_ || ReachedLimit())
            return FileResult::FormatError;
        // With 3 resources announced, the fourth finds readCount_ at 3 and is refused. End does
        // not object to fewer.
        if (!merge_ && readCount_ >= table_.ReadResourceCount())
            return FileResult::FormatError;  // more resources than the table record announced
        std::unique_ptr<Resource> resource(new Resource());
        if (!resource)
            return FileResult::OutOfMemory;
        // On failure the half-read resource is destroyed here and never joins the table.
        if (const uint16_t result = resource->Read(bytes_, kCurrentFileVersion))
            return result;
        TakeResource(std::move(resource));
        return FileResult::Ok;
    }

    Result ReadInflation()
    {
        InflationSchedule* schedule = InflationSchedule::Global();
        // Without a global schedule the record is read into a throwaway one, because its bytes
        // have to be consumed before the next tag can be read.
        InflationSchedule unused;
        return (schedule ? schedule : &unused)->Read(bytes_, kCurrentFileVersion);
    }

    RecordReader& reader_;
    RecordReaderStream bytes_;
    std::string path_;
    ResourceTable& table_;
    bool merge_;
    TableFileReadResult read_;
    // 0 until StartVersion is called.
    int16_t version_ = 0;
    bool sawTable_ = false;
    int32_t readCount_ = 0;
    // Points to a resource in the table, not owned here; null until the first one is taken.
    Resource* last_ = nullptr;
    // Set only for an earlier version, and so also the switch between the two paths.
    std::unique_ptr<EarlierTableRecords> earlier_;
};

// Writes the records in an order the reader accepts, the table record ahead of the resources. The
// first failure skips all later steps and is the result.
Result WriteTableBody(RecordWriter& out, ResourceTable& table)
{
    RecordWriterStream bytes(out);
    uint16_t result = WriteRecordTag(out, TableFileTag::Signature);
    if (!result)
        result = WriteFileSignature(out, kTableSignature);
    if (!result)
        result = WriteRecordTag(out, TableFileTag::Table);
    if (!result)
        result = table.WriteTableRecord(bytes, kCurrentFileVersion);
    for (Resource* r = table.FirstInList(); r && !result; r = r->NextInList()) {
        result = WriteRecordTag(out, TableFileTag::Resource);
        if (!result)
            result = r->Write(bytes, kCurrentFileVersion);
    }
    if (!result)
        result = WriteRecordTag(out, TableFileTag::Inflation);
    if (!result) {
        InflationSchedule* schedule = InflationSchedule::Global();
        // Stands in for a missing global schedule, so that the inflation record is written in
        // either case.
        InflationSchedule none;
        result = (schedule ? schedule : &none)->Write(bytes, kCurrentFileVersion);
    }
    if (!result)
        result = WriteRecordTag(out, TableFileTag::End);
    return result;
}

}  // namespace

// Works on any RecordReader, without opening or locking a file; path serves only the password
// check and the reading of earlier versions.
TableFileReadResult ReadTableFileRecords(RecordReader& reader, const char* path, ResourceTable& table, bool merge)
{
    return TableFileReader(reader, path, table, merge).Read();
}

Result SaveTableFile(const char* name, ResourceTable& table, bool saveAs, int16_t)
{
    const uint16_t result =
        SaveLockedDocument(table.file, name, saveAs, kTableBackupExtensionId, ".KT$", [&](RecordWriter& out) {
            // A password that cannot be kept as its hash is never written in the clear.
            if (!UpgradePassword(table.readWritePassword) || !UpgradePassword(table.readOnlyPassword))
                return Result(FileResult::ReadError);
            // Has to run before the body, so that the table record and the resources are written
            // with the numbering it leaves.
            table.NumberForFile();
            return WriteTableBody(out, table);
        });
    // A failed save leaves the table's file name and saved state as they were.
    if (result != 0)
        return result;
    table.SetFileName(table.file.Name());
    table.SetSaved(true);
    return FileResult::Ok;
}

Result LoadTableFile(win::HWND, const char* name, ResourceTable& table, bool merge)
{
    bool readOnly = false;
    uint16_t opened = 0;
    // Without a stream, opened holds the code that tells why.
    std::unique_ptr<DiskFile> stream = OpenLockedDocument(table.file, name, readOnly, opened);
    if (!stream)
        return opened;
    SetCreateMissingAnswer(CreateMissingKind::Calendar, 0);
    // Refers to *stream, so it must not be used once KeepLoadedDocument has taken the stream. The
    // last line asks it only after a ReadError, when the stream is closed but still held here.
    DiskRecordStream in(*stream);
    const TableFileReadResult read = ReadTableFileRecords(in, name, table, merge);
    if (read.result == 0 && !merge) {
        KeepLoadedDocument(table.file, name, std::move(stream), readOnly, read.readOnlyByPassword);
        table.SetFileName(name);
        // A table from an earlier version counts as unsaved, since its file does not yet hold the
        // current form.
        table.SetSaved(read.version == kCurrentFileVersion);
        if (ProjectList* open = OpenProjects()) {
            for (Project* project = open->first; project; project = project->next) {
                // A name that differs only in letter case counts as the same file, so that project
                // is not marked unsaved.
                if (strcasecmp(project->resourceTableFile.Text(), name) != 0) {
                    project->resourceTableFile = name;
                    project->SetSaved(false);
                }
            }
        }
    } else {
        (void)stream->Close();  // only read
        // After a merge the table keeps its own file and name, but its contents no longer match
        // that file.
        if (read.result == 0)
            table.SetSaved(false);
        else if (!merge)
            table.file.ClearReadOnly();
    }
    // Applies to a merge too; an empty table gets null.
    if (read.result == 0)
        table.SetCurrentResource(table.FirstInList());
    // A file that ends inside a record is damaged, not unreadable.
    return read.result == FileResult::ReadError && in.EndedInsideARecord() ? FileResult::FormatError : read.result;
}
