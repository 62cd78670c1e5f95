/*
 * Ties the run's batch list to the parts of the program that record into it. At start-up the list
 * and its library are created and Install puts the recording functions into the service tables.
 * Callers then reach the list through those tables: a recording function builds a command with its
 * display name and hands it to the list, which reports the change back through the main frame.
 * Shut-down puts the default services back before the objects are destroyed.
 */
#include "frame/batch_objects.h"

#include <memory>

#include "core/change_codes.h"
#include "core/res_message.h"
#include "core/disk_file.h"
#include "files/services/file_kind_services.h"
#include "files/services/files_services.h"
#include "frame/batch_list.h"
#include "frame/batch_processing_dialog.h"
#include "frame/main_frame.h"
#include "frame/services/batch_services.h"
#include "frame/services/frame_services.h"
#include "frame/startup_table.h"
#include "resource/dialogs/leveling_dialogs.h"

namespace {

// The names the recorded commands are shown with.
constexpr uint16_t kSetActiveTaskName = 7501;
constexpr uint16_t kSetActiveResourceName = 7502;
constexpr uint16_t kFirstSelectName = 7504;  // 7504 to 7509: kinds 18 to 23

// The batch list as the batch file kind reads, writes and resets it.
class BatchLibrary final : public StreamLibrary {
public:
    explicit BatchLibrary(BatchList& list) : list_(list) {}
    bool Read(DiskFile& file) override { return list_.Read(file); }
    bool Write(DiskFile& file) override { return list_.Write(file); }
    void Reset() override { list_.Reset(); }
    // A file that replaces the batch: the commands go, the settings come from the file.
    void Empty() override { list_.DeleteAll(); }

private:
    // Not owned: the list must outlive the library.
    BatchList& list_;
};

// Members are destroyed in reverse order, so the library, which refers to the list, would go first
// here too.
struct BatchObjects {
    std::unique_ptr<BatchList> list;
    std::unique_ptr<BatchLibrary> library;
};

// The holder is made at the first call and starts with two null pointers; the start-up step fills
// it.
BatchObjects& Objects()
{
    static BatchObjects objects;
    return objects;
}

bool Recording()
{
    const BatchList* list = BatchList::Instance();
    return list && list->recording;
}

// Without a batch list commands are carried out as usual.
bool ShouldPerform()
{
    const BatchList* list = BatchList::Instance();
    return !list || list->ShouldPerform();
}

// Takes ownership of the command; when there is no list, it is destroyed on return.
void AddRecorded(std::unique_ptr<BatchCommand> command)
{
    if (BatchList* list = BatchList::Instance())
        (void)list->AddCommand(std::move(command));
}

void RecordSort(uint16_t nameId, int16_t kind, const int16_t fields[4], const uint8_t ascending[4])
{
    BatchSortKeys keys;
    // Directions are brought to 0 or 1, the form in which the file reader also stores them, so
    // that keys can be compared byte for byte.
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = {fields[i], uint8_t(ascending[i] ? 1 : 0)};
    AddRecorded(std::make_unique<SortCommand>(kind, LoadResText(nameId), keys));
}

// The unnamed parameter is there to fit the leveling hook and is not recorded.
void RecordLevel(uint16_t nameId, int16_t, int16_t periodType, uint8_t allProjects, uint8_t resetDelays)
{
    AddRecorded(std::make_unique<LevelCommand>(
        LoadResText(nameId), BatchLevelRecord{uint8_t(allProjects ? 1 : 0), uint8_t(resetDelays ? 1 : 0), periodType}));
}

// The kind range and the length of the file name are checked by the list itself.
void RecordFile(const char* name, uint8_t mode, int16_t kind, uint16_t titleId)
{
    if (BatchList* list = BatchList::Instance())
        (void)list->RecordFileCommand(name, mode, kind, titleId);
}

void RecordSetActive(int16_t kind, int16_t number)
{
    // Other kinds are ignored, since the choice of name below knows just these two.
    if (kind != batch_kinds::SetActiveTask && kind != batch_kinds::SetActiveResource)
        return;
    const uint16_t name = kind == batch_kinds::SetActiveTask ? kSetActiveTaskName : kSetActiveResourceName;
    AddRecorded(std::make_unique<SetActiveCommand>(kind, LoadResText(name), number));
}

void RecordPrint(uint16_t nameId, const BatchPrintRecord& record)
{
    AddRecorded(std::make_unique<PrintCommand>(LoadResText(nameId), record));
}

bool RecordSelect(int16_t kind, const char* name)
{
    if (kind < batch_kinds::SelectTaskFilter || kind > batch_kinds::SelectPageFooter)
        return false;
    if (!BatchNameFits(name, kBatchDefinitionNameLimit))
        return false;
    // The display names follow the order of the kinds: kind 20 gives 7504 + 20 - 18 = 7506. A null
    // definition name is recorded as an empty one.
    AddRecorded(std::make_unique<SelectDefinitionCommand>(
        kind, LoadResText(uint16_t(kFirstSelectName + kind - batch_kinds::SelectTaskFilter)), name ? name : ""));
    return true;
}

// Every change of the run's batch list is told from the main frame, so that the Batch
// Processing dialog lists what the list holds whoever changed it.
void BroadcastBatchChanged()
{
    // With no main frame there is nobody to broadcast from, and the change goes untold.
    if (MainFrame* frame = MainFrame::Current())
        BroadcastChange(frame, change_codes::kBatchCommandsChanged, -1);
}

// Serves both directions: with a list it installs the recording functions, with null it restores
// the defaults. These are read from a freshly made services object, so their values need not be
// repeated here; the leveling hooks go back to null.
void Install(BatchList* list, BatchLibrary* library)
{
    BatchList::SetInstance(list);
    if (list)
        list->changed = &BroadcastBatchChanged;
    FrameServices& frame = GetFrameServices();
    frame.batchShouldPerform = list ? &ShouldPerform : FrameServices{}.batchShouldPerform;
    frame.batchIsRecording = list ? &Recording : FrameServices{}.batchIsRecording;
    frame.recordSortCommand = list ? &RecordSort : FrameServices{}.recordSortCommand;
    FileKindServices& kinds = GetFileKindServices();
    kinds.batch = library;
    kinds.batchRecording = list ? &Recording : FileKindServices{}.batchRecording;
    kinds.recordFileCommand = list ? &RecordFile : FileKindServices{}.recordFileCommand;
    LevelingBatchHooks& leveling = GetLevelingBatchHooks();
    leveling.isRecording = list ? &Recording : nullptr;
    leveling.record = list ? &RecordLevel : nullptr;
    BatchServices& batch = GetBatchServices();
    batch.recordSetActive = list ? &RecordSetActive : BatchServices{}.recordSetActive;
    batch.recordPrint = list ? &RecordPrint : BatchServices{}.recordPrint;
    batch.recordSelect = list ? &RecordSelect : BatchServices{}.recordSelect;
}

}  // namespace

// Sets the batch's bit among the changed setup files.
void MarkBatchChanged() { GetFilesServices().markSetupFileChanged(SetupFileBit::Batch); }

void RegisterBatchObjects(StartupTable& table)
{
    table.Register(
        startup_slots::BatchList, shutdown_places::BatchList, "batch list",
        [] {
            BatchObjects& objects = Objects();
            objects.list = std::make_unique<BatchList>();
            // The library keeps a reference to the list, so the list has to exist first.
            objects.library = std::make_unique<BatchLibrary>(*objects.list);
            Install(objects.list.get(), objects.library.get());
            return true;
        },
        [] {
            // The dialog that shows the list goes with it.
            DestroyBatchProcessingDialog();
            BatchObjects& objects = Objects();
            // The tables let go of the list and the library before either is destroyed, so no
            // service is left pointing at them.
            Install(nullptr, nullptr);
            // Install had no list to clear the hook on. Without this line DeleteAll would
            // broadcast a change in the middle of shut-down.
            objects.list->changed = nullptr;
            objects.list->DeleteAll();
            objects.library.reset();
            objects.list.reset();
        });
}
