// What the lower folders need of the application frame: the general settings, the global
// preferences and a few registration points. The frame registers its objects at start-up;
// until it does, each getter answers an object with the defaults a new run starts with, and
// each hook holds its default: it does nothing and answers false (a batch performs its
// commands: PerformCommands), so the callers call the hooks without testing them.
#pragma once

#include "core/services/service_entry.h"

#include "platform/kernel/win_types.h"

#include <cstdint>
#include <string>

class Window;

// Fields of the general settings that the lower folders read and write in place.
struct GeneralSettings {
    // Undo groups kept; 0 means nothing is recorded.
    int32_t undoLevels = 10;
    // 1 when the number of undo groups is not limited.
    uint8_t undoUnlimited = 0;
    // 1 when the object is made; set to 0 once the Font Selection dialog has stored changed fonts.
    uint8_t fontsAsMade = 1;
    // File handles the program asks the system for, 0 to kMostOpenFiles.
    int16_t openFiles = 100;
    static constexpr int16_t kMostOpenFiles = 255;
    // Not 0: the main frame's view and template buttons stand at its right edge.
    int16_t viewButtonsRight = 0;
    // The file of the project last opened or saved, held whole; empty when none.
    std::string lastProject;
    // 1 while the user preferences equal what was last saved to a preference file.
    uint8_t preferencesSaved = 1;
};

// Values of GlobalPreferences::dateFormat.
inline constexpr int16_t kDateMonthDayYear = 0;
inline constexpr int16_t kDateDayMonthYear = 1;
inline constexpr int16_t kDateYearMonthDay = 2;
// Values of GlobalPreferences::timeFormat; the last one comes only from settings files.
inline constexpr int16_t kTime12Hour = 0;
inline constexpr int16_t kTime24Hour = 1;
inline constexpr int16_t kTime24HourWithH = 2;

// The application-wide global preferences (settings section "Global Preferences"), the
// fields the lower folders read.
struct GlobalPreferences {
    int16_t dateFormat = kDateMonthDayYear;
    int16_t timeFormat = kTime12Hour;
    // When set, dates are compared and shown with their time of day, else by whole days.
    uint8_t timeWithDate = 0;
    // When set, summary tasks always add up their children.
    uint8_t cumulateParents = 0;
    // Lengths in working minutes.
    int32_t workPerDay = 480;
    int32_t workPerWeek = 2400;
    int32_t workPerMonth = 10080;
    // Duration units: 0 minute, 1 hour, 2 day, 3 week, 4 month.
    int16_t defaultTimeScale = 2;
    int16_t defaultDurationUnit = 2;
    uint8_t recalcAfterProgress = 1;
    uint8_t ganttShowRemaining = 0;
    // Gantt progress measure: 0 cost, 1 units; 0 effort and work performed, 1 actual and remaining.
    uint8_t ganttProgressByUnits = 0;
    uint8_t ganttProgressActualRemaining = 0;
    uint8_t spreadActualWork = 0;
    // Project files opened are kept open with other writers denied while the project lives.
    uint8_t lockProjects = 1;
};

// The default of batchShouldPerform: without a batch every command is performed.
inline bool PerformCommands() { return true; }

// What setting the printer up again after a printer or WIN.INI change did.
enum class [[nodiscard]] PrinterResetResult : uint8_t{
    Ignored,  // a print job runs on the current printer, or there is none to set up: nothing was touched
    Ready,    // a valid printer device and printer object are current
    Failed,   // no printer device and no printer object
    // The new printer could not be set up; the working device and printer object before it
    // are still current, with the page setup they gave.
    KeptPrevious,
};

// The default of rebuildCurrentPrinter: without a main frame there is no printer to set up.
inline PrinterResetResult NoPrinterToRebuild(const char*) { return PrinterResetResult::Ignored; }

struct FrameServices {
    // The objects of the run; null until the frame registers them.
    GeneralSettings* generalSettings = nullptr;
    GlobalPreferences* globalPreferences = nullptr;
    // The main frame's window, 0 while there is none.
    win::HWND mainWindow = 0;
    // False while a batch records without performing its commands.
    bool (*batchShouldPerform)() = &PerformCommands;
    // Whether a batch is being recorded, and the recording of a sort command (its name string,
    // its kind and the four keys: field index and ascending flag, most significant first)
    // behind the batch's insertion point, or at its end when it has none.
    bool (*batchIsRecording)() = kNullEntry;
    void (*recordSortCommand)(uint16_t nameId, int16_t kind, const int16_t fields[4],
                              const uint8_t ascending[4]) = kNullEntry;
    // Returns and clears the flag that a template pane received the focus.
    bool (*takeTemplateFocusFlag)() = kNullEntry;
    // Shows a help topic; does nothing while there is no help display.
    void (*showHelp)(uint16_t topic) = kNullEntry;
    // Runs the Preferences dialog of the view the main frame shows, opened at the page (0: the
    // page its view type last showed); what a view's double click and the time axis's open.
    // Does nothing while there is no main frame.
    void (*openViewPreferences)(int16_t page) = kNullEntry;
    // Switches the main frame's F1 help off (false) while a pane holds a mouse press, so that F1
    // then asks for nothing, and on again with the program's help display. Does nothing while
    // there is no main frame: a pane then leaves help alone.
    void (*enableMainFrameHelp)(bool on) = kNullEntry;
    // Makes the current printer device and printer object anew for the printer they were (the
    // new printer titled with the text) and brings the page setup up to date from it.
    PrinterResetResult (*rebuildCurrentPrinter)(const char* title) = &NoPrinterToRebuild;
    // The modeless Batch Processing dialog while it is open, else null.
    Window* batchProcessingDialog = nullptr;
    // The window that plays a batch while one plays, else null.
    Window* batchPlayWindow = nullptr;
};

// The application-wide registration point.
inline FrameServices& GetFrameServices()
{
    static FrameServices services;
    return services;
}

inline GeneralSettings& GetGeneralSettings()
{
    static GeneralSettings defaults;
    GeneralSettings* registered = GetFrameServices().generalSettings;
    return registered ? *registered : defaults;
}

inline GlobalPreferences& GetGlobalPreferences()
{
    static GlobalPreferences defaults;
    GlobalPreferences* registered = GetFrameServices().globalPreferences;
    return registered ? *registered : defaults;
}

inline bool BatchShouldPerform() { return GetFrameServices().batchShouldPerform(); }

inline bool BatchIsRecording() { return GetFrameServices().batchIsRecording(); }

// Shows a help topic when there is a help display.
inline void ShowDialogHelp(uint16_t topic) { GetFrameServices().showHelp(topic); }

inline bool TakeTemplateFocusFlag() { return GetFrameServices().takeTemplateFocusFlag(); }
