// The "Time Axis" page of the Preferences dialog of the Gantt chart and the graph view. It edits
// a private copy of the run's time-axis settings: the three label rows with their units, label
// formats and intervals, the grid width, the calendar with its overtime, the reference date of
// relative labels and the date line. A preview bar drawn on the copy shows every change at once.
// OK, Apply and a switch to another page store the copy over the run's settings (the scale in
// use becomes the smallest unit shown) and tell every calendar bar; Cancel leaves the run's
// settings as they were. On the Gantt chart the top row is the farthest band from the chart; on
// the graph view the bar lies below its chart and the top row is the band next to it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "frame/preferences_dialog.h"
#include "gantt/services/time_axis_settings.h"
#include "platform/classlib/control.h"
#include "platform/classlib/list_box.h"

class SingleLineField;
class TimeAxis;

namespace time_scale_page_ids {
inline constexpr uint16_t Dialog = 1277;
// Rows from the top: top, middle, bottom.
inline constexpr std::array<uint16_t, 3> Interval = {1278, 1279, 1280};
inline constexpr std::array<uint16_t, 3> Unit = {1292, 1294, 1296};
inline constexpr std::array<uint16_t, 3> Format = {1293, 1295, 1297};
inline constexpr uint16_t GridWidth = 1281;
inline constexpr uint16_t PreviewArea = 1298;
inline constexpr uint16_t CalendarList = 1299;
inline constexpr uint16_t ReferenceDate = 1300;
inline constexpr uint16_t DateLineNone = 1301;
inline constexpr uint16_t DateLineToday = 1302;
inline constexpr uint16_t DateLineAsOf = 1303;
inline constexpr uint16_t DateLineSpecified = 1304;
inline constexpr uint16_t DateLineDate = 1305;
inline constexpr uint16_t ProjectCalendar = 1306;
inline constexpr uint16_t SpecifiedCalendar = 1307;
inline constexpr uint16_t Overtime = 1308;
}  // namespace time_scale_page_ids

namespace time_scale_page_strings {
inline constexpr uint16_t AllNone = 1310;
inline constexpr uint16_t IntervalRange = 1311;
inline constexpr uint16_t SpacingRange = 1312;
inline constexpr uint16_t NotADate = 127;
}  // namespace time_scale_page_strings

class TimeScalePage : public PreferencePage {
public:
    // graph: the graph view's form (the preview is compact, its rows go downward).
    TimeScalePage(PreferencesDialog& host, TimeAxisSettings& settings, bool graph);
    ~TimeScalePage() override;

    // The copy the page edits and its preview (for the pictures and the tests).
    const TimeAxisSettings& Copy() const { return *copy_; }
    const TimeAxis& Preview() const { return *preview_; }
    // The band (0-2) a screen row (0 top, 1 middle, 2 bottom) edits.
    int16_t BandOfRow(int16_t row) const;

    bool Commit(const ControlEvt& event) override;
    bool IsValidatedField(int16_t controlId) override;
    bool ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId) override;
    long ButtonClick(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;

    // The page's maker for the Preferences dialog: the graph form in the graph view's dialog.
    static std::unique_ptr<PreferencePage> Make(const PreferencePageContext& context);

private:
    void MakeControls();
    void ShowBands();
    void ShowInterval(int16_t row);
    void ShowSpacing();
    void ShowDate(SingleLineField& field, int32_t date);
    void ShowCalendarChoice();
    void ChooseDateLine(int16_t mode);
    void ChooseUnit(int16_t row);
    void ChooseFormat(int16_t row);
    void ChooseCalendar();
    void SuggestSpacing();
    // Minutes per pixel again, the preview's height for its rows, a repaint, and the reference
    // date open only while a row counts from it.
    void RefreshPreview();
    bool ValidateInterval(int16_t row);
    bool ValidateSpacing();
    bool ValidateDate(SingleLineField& field, int32_t& date);
    void Store();

    TimeAxisSettings& settings_;
    std::unique_ptr<TimeAxisSettings> copy_;
    std::unique_ptr<TimeAxis> preview_;
    uint8_t graph_;
    int16_t dateLineMode_ = DateLineNone;
    int32_t dateLineDate_ = -1;
    int32_t rangeStart_ = -1;
    int32_t rangeEnd_ = -1;
    int32_t firstVisibleDate_ = -1;

    std::array<std::unique_ptr<SingleLineField>, 3> intervals_;
    std::array<std::unique_ptr<ComboBox>, 3> units_;
    std::array<std::unique_ptr<ComboBox>, 3> formats_;
    std::unique_ptr<SingleLineField> gridWidth_;
    std::unique_ptr<ComboBox> calendars_;
    std::unique_ptr<RadioButton> projectCalendar_;
    std::unique_ptr<RadioButton> specifiedCalendar_;
    std::unique_ptr<CheckBox> overtime_;
    std::unique_ptr<SingleLineField> referenceDate_;
    std::array<std::unique_ptr<RadioButton>, 4> dateLineModes_;
    std::unique_ptr<SingleLineField> dateLineField_;
};
