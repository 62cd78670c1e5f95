// The start-up table: every application-wide object has a fixed slot in the order of
// construction and a fixed place in the order of destruction. An owner registers its make and
// destroy steps at its slot; the main routine makes the slots in order (in stretches, with its
// own steps between them) and at the end destroys what was made in the shut-down order.
//
// Objects that later work adds register at their slot, wherever the registration happens to be
// written: the table orders them, never the order of the Register calls.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The slots, in the order of construction. 1 to 33 are the application-wide objects; the
// steps after them read the libraries and build what depends on them.
namespace startup_slots {
inline constexpr int16_t HeapsAndReserve = 1;
inline constexpr int16_t BatchList = 2;
inline constexpr int16_t SetupFileFlags = 3;
inline constexpr int16_t GeneralSettings = 4;
inline constexpr int16_t UndoManager = 5;
inline constexpr int16_t CalendarLibrary = 6;
inline constexpr int16_t CalendarFileKind = 7;
inline constexpr int16_t PrototypeRecords = 8;
inline constexpr int16_t ImexTableDescriptions = 9;
inline constexpr int16_t DecimalSeparator = 10;
inline constexpr int16_t DateTimeNames = 11;
inline constexpr int16_t ResourceTable = 12;
inline constexpr int16_t InflationSchedule = 13;
inline constexpr int16_t AllPeriodCalendar = 14;
inline constexpr int16_t PlaceholderResource = 15;
inline constexpr int16_t TimeAxisSettings = 16;
inline constexpr int16_t GanttPreferences = 17;
inline constexpr int16_t NetworkViewPreferences = 18;
inline constexpr int16_t OutlineTreeViewPreferences = 19;
inline constexpr int16_t DistributionSettings = 20;
inline constexpr int16_t ReportSettings = 21;
inline constexpr int16_t GanttGraphDividers = 22;
inline constexpr int16_t GraphViewPreferences = 23;
inline constexpr int16_t PageSetupAndPrintSettings = 24;
inline constexpr int16_t DefaultColumnSets = 25;
inline constexpr int16_t CodeStructures = 26;
inline constexpr int16_t PageLayoutRecord = 27;
inline constexpr int16_t PrintPreviewState = 28;
inline constexpr int16_t ReportLibraries = 29;
inline constexpr int16_t OpenProjectList = 30;
inline constexpr int16_t ClipboardManager = 31;
inline constexpr int16_t FileKinds = 32;
inline constexpr int16_t CommandLineFileQueue = 33;
inline constexpr int16_t LastObject = 33;
// After the command line: the libraries and what is built on them.
inline constexpr int16_t ReadCalendarLibrary = 34;
inline constexpr int16_t FilterLists = 35;
inline constexpr int16_t GraphList = 36;
inline constexpr int16_t FormulaTablesAttached = 37;
inline constexpr int16_t ImexSettings = 38;
inline constexpr int16_t ReadBatchLibrary = 39;
inline constexpr int16_t LastLibraryStep = 39;
// The main frame, with the screen's fonts it builds.
inline constexpr int16_t MainFrame = 40;
inline constexpr int16_t Last = 40;
}  // namespace startup_slots

// Places in the shut-down order, first destroyed first. Objects with the same place go in the
// reverse order of construction. An object made and destroyed outside that order (the heaps,
// the undo manager) has a place of its own at the ends.
namespace shutdown_places {
inline constexpr int16_t BeforeListed = 0;  // unlisted objects: before everything listed
inline constexpr int16_t GraphList = 10;
inline constexpr int16_t FilterLists = 20;
inline constexpr int16_t MpxAndTextFileKinds = 30;
inline constexpr int16_t BatchList = 40;
inline constexpr int16_t LibraryAndDocumentFileKinds = 50;
inline constexpr int16_t UndoManager = 55;  // its records may own projects and tasks
inline constexpr int16_t OpenProjectList = 60;
inline constexpr int16_t CodeStructures = 70;
inline constexpr int16_t ColumnSets = 80;
inline constexpr int16_t PageSetup = 90;
inline constexpr int16_t ReportSettings = 100;
inline constexpr int16_t DistributionSettings = 110;
inline constexpr int16_t NodeViewPreferences = 120;
inline constexpr int16_t GanttPreferences = 130;
inline constexpr int16_t TimeAxisSettings = 140;
inline constexpr int16_t GanttGraphDividers = 150;
inline constexpr int16_t GraphViewPreferences = 160;
inline constexpr int16_t ImexSettings = 170;
inline constexpr int16_t GeneralSettings = 180;
inline constexpr int16_t PrintSettings = 190;
inline constexpr int16_t PageLayoutRecord = 200;
inline constexpr int16_t PrintPreviewState = 210;
inline constexpr int16_t PlaceholderResource = 220;
inline constexpr int16_t InflationSchedule = 230;
inline constexpr int16_t ResourceTable = 240;
inline constexpr int16_t AllPeriodCalendar = 250;
inline constexpr int16_t CalendarLibrary = 260;
inline constexpr int16_t PrototypeRecords = 270;
inline constexpr int16_t SetupFileFlags = 280;
inline constexpr int16_t ImexTableDescriptions = 290;
inline constexpr int16_t FontFaceLists = 300;
inline constexpr int16_t MainFrame = 310;
inline constexpr int16_t ClipboardManager = 320;
inline constexpr int16_t HeapsAndReserve = 1000;  // last of all
}  // namespace shutdown_places

class StartupTable {
public:
    // Answers false when the object could not be made; start-up then stops.
    using MakeStep = std::function<bool()>;
    using DestroyStep = std::function<void()>;

    struct Entry {
        int16_t slot = 0;
        int16_t shutdownPlace = shutdown_places::BeforeListed;
        std::string name;
        MakeStep make;
        DestroyStep destroy;
        bool made = false;
        // Order of making, from 1; 0 while not made.
        int32_t madeAs = 0;
    };

    StartupTable() = default;
    StartupTable(const StartupTable&) = delete;
    StartupTable& operator=(const StartupTable&) = delete;
    // Whatever is still made is destroyed, in the shut-down order.
    ~StartupTable();

    // Several entries may share a slot: they are made in the order of registration. make or
    // destroy may be empty (nothing to do). A slot outside 1 to startup_slots::Last, or one
    // already made, is refused.
    bool Register(int16_t slot, int16_t shutdownPlace, std::string name, MakeStep make, DestroyStep destroy);

    // Makes every entry not made yet whose slot is at most lastSlot, in slot order. Stops at
    // the first step that fails and answers false.
    [[nodiscard]] bool MakeThrough(int16_t lastSlot);
    // Destroys what was made: by shut-down place, and within a place in the reverse order of
    // making.
    void DestroyAll();

    bool IsMade(const std::string& name) const;
    const std::vector<Entry>& Entries() const { return entries_; }
    // The slot made last (0 before any).
    int16_t MadeThrough() const { return madeThrough_; }

private:
    std::vector<Entry> entries_;
    int32_t madeCount_ = 0;
    int16_t madeThrough_ = 0;
};
