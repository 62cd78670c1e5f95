/*
 * Wraps the steps of a document's LockedFile around a caller's own records. Saving runs BeginSave,
 * the caller's write function and then either RollBackSave or FinishSave. Loading runs in two
 * halves: one call opens the stream, and after a successful read another hands it over to the
 * locked file.
 */
#include "files/locked_document.h"

#include "core/locked_file.h"
#include "core/res_message.h"
#include "files/file_framing.h"
#include "model/disk_record_stream.h"

namespace {

constexpr uint16_t kFileBufferBytes = 32768;

}  // namespace

Result SaveLockedDocument(LockedFile& locked, const char* name, bool saveAs, uint16_t backupExtensionId,
                            const char* fallbackExtension, const std::function<Result(RecordWriter&)>& write)
{
    char extension[16] = {};
    LoadResString(backupExtensionId, extension, sizeof extension);
    DiskFile stream;
    bool backup = true;
    // A failed BeginSave returns at once, with neither a rollback nor a finish.
    if (const uint16_t result =
            locked.BeginSave(name, stream, saveAs, backup, extension[0] ? extension : fallbackExtension))
        return result;
    stream.SetBufferSize(kFileBufferBytes);
    DiskRecordStream out(stream);
    if (write(out) != 0) {
        locked.RollBackSave(stream);
        return FileResult::ReadError;
    }
    return locked.FinishSave(stream);
}

std::unique_ptr<DiskFile> OpenLockedDocument(LockedFile& locked, const char* name, bool& readOnly, uint16_t& result)
{
    auto stream = std::make_unique<DiskFile>();
    if ((result = locked.OpenForRead(name, *stream, readOnly)) != 0)
        return nullptr;
    stream->SetBufferSize(kFileBufferBytes);
    return stream;
}

void KeepLoadedDocument(LockedFile& locked, const char* name, std::unique_ptr<DiskFile> file, bool readOnly,
                        bool readOnlyByPassword)
{
    file->SetBufferSize(0);
    // The shared handle is opened before the first one is given up. If that fails, the first
    // stream is kept and still taken over as read-only.
    if (readOnlyByPassword && !readOnly) {
        auto shared = std::make_unique<DiskFile>(name);
        if (shared->Open(kFileReadDenyNone) == 0) {
            (void)file->Close();  // read whole: the shared file takes its place
            file = std::move(shared);
        }
    }
    locked.TakeOver(name, std::move(file), readOnly || readOnlyByPassword);
}
