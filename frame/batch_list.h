// BatchList: the recorded batch of the run. It holds the commands in order, the two play
// settings ("Perform Commands While Recording", Play Mode) and the state of recording and
// playing, reads and writes the batch file's contents for the batch file kind, and plays the
// batch in slices for the play window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/result.h"
#include "frame/batch_commands.h"

class DiskFile;

// What a slice of play shows and asks of the window that plays it.
class BatchPlayView {
public:
    virtual ~BatchPlayView() = default;
    // The command at index is about to play: its line is selected and shown.
    virtual void ShowCurrent(int16_t index) = 0;
    // The next slice is to come from the window's timer.
    virtual void RestartTimer() = 0;
};

// Results of reading the batch file's contents.
namespace batch_read {
inline constexpr uint16_t Ok = 0;
inline constexpr uint16_t ShortRead = 1;
inline constexpr uint16_t FormatError = 501;  // an unknown kind, a negative count, a name too long
}  // namespace batch_read

class BatchList {
public:
    // A slice plays commands until this much time has passed since it began.
    static constexpr uint32_t kSliceMs = 200;
    // The most commands the count word of the file can give.
    static constexpr std::size_t kMaxCommands = 32767;

    BatchList() = default;
    BatchList(const BatchList&) = delete;
    BatchList& operator=(const BatchList&) = delete;

    // The run's batch list while it exists (from slot 2 of the start-up to shut-down).
    static BatchList* Instance();
    static void SetInstance(BatchList* list);

    // False while commands are recorded without being performed.
    bool ShouldPerform() const { return !(recording && !performWhileRecording); }

    int16_t Count() const { return int16_t(commands_.size()); }
    bool IsEmpty() const { return commands_.empty(); }
    // Null for an index outside the list.
    BatchCommand* CommandAt(int16_t index) const;
    // The index of the current command, -1 when there is none (or it is not in the list).
    int16_t IndexOfCurrent() const;
    int16_t IndexOf(const BatchCommand* command) const;

    // Inserts before the current command when there is one, else appends. A list that holds as
    // many commands as the file can count refuses more (false).
    [[nodiscard]] bool AddCommand(std::unique_ptr<BatchCommand> command);
    // An open of a file recorded under the name of the string id (kinds 0 to 9). A file name
    // longer than the batch keeps is refused with a message (false).
    [[nodiscard]] bool RecordFileCommand(const char* fileName, uint8_t mode, int16_t kind, uint16_t nameId);
    // Takes a command out of the list and destroys it; the current command becomes none when it
    // was that command.
    void Delete(BatchCommand* command);
    void DeleteAll();
    // A new batch: no commands, perform while recording on, errors displayed.
    void Reset();

    // The batch file's contents. Read appends to the list and takes the two settings from a file
    // read whole; a failure leaves the settings and the commands read before it (the file kind
    // empties the list then). ReadContents gives the reason.
    [[nodiscard]] bool Read(DiskFile& file) { return ReadContents(file) == batch_read::Ok; }
    Result ReadContents(DiskFile& file);
    bool Write(DiskFile& file) const;

    // Plays from the play position for one slice; false when the play is over (the last command
    // played, or Stop pressed).
    bool PlaySlice();

    // Called after every change of the commands (added, deleted, read), so that whoever shows
    // the list hears of it from this one place; the run's list broadcasts change code 86.
    std::function<void()> changed;

    // The state of recording and playing.
    uint8_t playing = 0;
    uint8_t recording = 0;
    uint16_t playPosition = 0;
    uint8_t performWhileRecording = 1;
    uint8_t ignoreErrors = 0;
    BatchPlayView* playWindow = nullptr;
    BatchCommand* current = nullptr;

private:
    Result ReadCommands(DiskFile& file);
    void Changed() const
    {
        if (changed)
            changed();
    }

    std::vector<std::unique_ptr<BatchCommand>> commands_;
};

// Refuses a name too long for the batch with a message; true when it fits.
bool BatchNameFits(const char* name, std::size_t limit);
