/*
 * Keeps the commands of the batch in order, records into them, reads and writes them and plays
 * them in timed slices. The list owns the commands, while the pointer to the current one is a
 * plain reference into it: it is the insertion point while recording and the command being played
 * during play. Changes to the commands end in one call of the changed hook. Play goes on from one
 * slice to the next through the play position.
 */
#include "frame/batch_list.h"

#include <cstring>

#include "core/disk_file.h"
#include "core/res_message.h"
#include "platform/kernel/clock.h"

namespace {

BatchList* theList = nullptr;

// "The name %s is too long to be recorded in the batch."
constexpr uint16_t kNameTooLongId = 7540;

}  // namespace

BatchList* BatchList::Instance() { return theList; }

void BatchList::SetInstance(BatchList* list) { theList = list; }

bool BatchNameFits(const char* name, std::size_t limit)
{
    // The limit itself still fits: with a limit of 79, a name of 79 characters passes and one of
    // 80 is refused. No name at all counts as fitting.
    if (!name || std::strlen(name) <= limit)
        return true;
    ShowErrorArg(kNameTooLongId, name);
    return false;
}

BatchCommand* BatchList::CommandAt(int16_t index) const
{
    if (index < 0 || std::size_t(index) >= commands_.size())
        return nullptr;
    return commands_[std::size_t(index)].get();
}

int16_t BatchList::IndexOf(const BatchCommand* command) const
{
    if (!command)
        return -1;
    for (std::size_t i = 0; i < commands_.size(); ++i)
        if (commands_[i].get() == command)
            return int16_t(i);
    return -1;
}

int16_t BatchList::IndexOfCurrent() const { return IndexOf(current); }

bool BatchList::AddCommand(std::unique_ptr<BatchCommand> command)
{
    if (!command || commands_.size() >= kMaxCommands)
        return false;
    const int16_t before = IndexOfCurrent();
    // The current command stays the same while others are put before it, so recordings keep their
    // order: with A, B and B current, adding X and then Y gives A, X, Y, B.
    if (before >= 0)
        commands_.insert(commands_.begin() + before, std::move(command));
    else
        commands_.push_back(std::move(command));
    Changed();
    return true;
}

bool BatchList::RecordFileCommand(const char* fileName, uint8_t mode, int16_t kind, uint16_t nameId)
{
    if (kind < batch_kinds::OpenProject || kind > batch_kinds::OpenHeadersFooters)
        return false;
    if (!BatchNameFits(fileName, kBatchNameLimit))
        return false;
    return AddCommand(std::make_unique<OpenFileCommand>(kind, LoadResText(nameId), fileName ? fileName : "", mode));
}

void BatchList::Delete(BatchCommand* command)
{
    const int16_t index = IndexOf(command);
    if (index < 0)
        return;
    // The erase below destroys the command, so the current pointer must let go of it first.
    if (current == command)
        current = nullptr;
    commands_.erase(commands_.begin() + index);
    Changed();
}

void BatchList::DeleteAll()
{
    current = nullptr;
    // Emptying a list that is already empty calls no hook.
    const bool had = !commands_.empty();
    commands_.clear();
    if (had)
        Changed();
}

void BatchList::Reset()
{
    DeleteAll();
    performWhileRecording = 1;
    ignoreErrors = 0;
}

Result BatchList::ReadContents(DiskFile& file)
{
    const std::size_t before = commands_.size();
    const uint16_t result = ReadCommands(file);
    // The size is compared instead of the result, because a failed read may still have appended
    // commands. The hook is called once for the whole file.
    if (commands_.size() != before)
        Changed();
    return result;
}

Result BatchList::ReadCommands(DiskFile& file)
{
    BatchFileReader in(file);
    uint8_t ignore = 0;
    uint8_t perform = 0;
    int16_t count = 0;
    if (!in.Byte(ignore) || !in.Byte(perform) || !in.Short(count))
        return batch_read::ShortRead;
    if (count < 0)
        return batch_read::FormatError;
    for (int16_t i = 0; i < count; ++i) {
        int16_t kind = 0;
        if (!in.Short(kind))
            return batch_read::ShortRead;
        // A kind without a class cannot say how long its record is: nothing after it can be
        // trusted.
        std::unique_ptr<BatchCommand> command = BatchCommand::OfKind(kind);
        if (!command)
            return batch_read::FormatError;
        // A record cut off by the end of the file gives FormatError too; ShortRead stands for a
        // missing header or kind word.
        if (!command->Read(in))
            return batch_read::FormatError;
        // Commands held before the read count as well: with 32760 in the list, a file of 10 adds 7
        // and then fails.
        if (commands_.size() >= kMaxCommands)
            return batch_read::FormatError;
        commands_.push_back(std::move(command));
    }
    // The settings are taken only from a file read whole.
    ignoreErrors = ignore != 0 ? 1 : 0;
    performWhileRecording = perform != 0 ? 1 : 0;
    return batch_read::Ok;
}

bool BatchList::Write(DiskFile& file) const
{
    BatchFileWriter out(file);
    if (!out.Byte(ignoreErrors) || !out.Byte(performWhileRecording) || !out.Short(int16_t(commands_.size())))
        return false;
    for (const auto& command : commands_)
        if (!command->Write(out))
            return false;
    return true;
}

bool BatchList::PlaySlice()
{
    const uint32_t start = win::GetTickCount();
    // The unsigned difference of the ticks stays right when the counter wraps: from 0xFFFFFFF0 to
    // 0x10 is 32 ms.
    while (std::size_t(playPosition) < commands_.size()) {
        // The time is tested before each command: every slice plays at least one.
        if (win::GetTickCount() - start >= kSliceMs)
            break;
        current = commands_[playPosition].get();
        if (playWindow)
            playWindow->ShowCurrent(int16_t(playPosition));
        // Tested after the window has shown the line, so a stop that arrives during that call
        // keeps this command from playing.
        if (!playing) {
            // Stopped: no command is left marked as the insertion point of a recording.
            playPosition = 0;
            current = nullptr;
            return false;
        }
        current->Play();
        ++playPosition;
    }
    if (playWindow)
        playWindow->RestartTimer();
    if (std::size_t(playPosition) >= commands_.size()) {
        current = nullptr;
        return false;
    }
    // Time ran out: the play position already names the next command, while the current pointer
    // still names the one just played.
    return true;
}
