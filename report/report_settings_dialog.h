// The Report Settings dialog: one report's name, date range, projects, filters, graphs,
// formula tables, effort unit and time scale. The name is taken over by its field whenever
// the focus leaves it (a name that is empty or that another report has, in any capitals, is
// put back to the last good one); the rest is written to the report's settings on OK only.
// The dates follow the choices at once: without a manual range they show the range computed
// from the projects, which OK then stores as the manual dates.
#pragma once

#include <cstdint>

#include "calendar/date_time.h"
#include "core/field_controls.h"
#include "core/string.h"
#include "draw/standard_dialog.h"
#include "platform/classlib/control.h"
#include "platform/classlib/list_box.h"

class ReportLibrary;
class ReportLibraryItem;

class ReportSettingsDialog : public StandardDialog {
public:
    // The item may be in the report library or outside it (a new report); the name check
    // passes over the item itself. cancelled is set to 0 now and to 1 by Cancel.
    ReportSettingsDialog(::Window* parent, ChangeNode* parentNode, ReportLibraryItem* item, uint8_t* cancelled);

    long ButtonClick(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;
    bool IsValidatedField(int16_t controlId) override;
    bool ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId) override;

    DateTime Start() const { return start_; }
    DateTime Finish() const { return finish_; }

private:
    void ShowSettings();
    // The dates from the choices as they stand, shown in their fields.
    void RefreshDates();
    void ShowDate(SingleLineField& field, DateTime value);
    void TakeDate(bool start);
    void TakeName();
    void Accept();
    // The clicked button of a pair on, its partner off.
    static void Choose(RadioButton& on, RadioButton& off);

    CheckBox manualRange_;
    CheckBox showUnits_;
    CheckBox projectFormulas_;
    CheckBox taskFormulas_;
    CheckBox resourceFormulas_;
    CheckBox assignmentFormulas_;
    CheckBox timeDistributed_;
    RadioButton leftPagesOnly_;
    RadioButton allPages_;
    RadioButton manualStartDate_;
    RadioButton projectStartDate_;
    RadioButton currentProjectOnly_;
    RadioButton allProjects_;
    RadioButton activeFiltersOnly_;
    RadioButton allFilters_;
    RadioButton activeGraphOnly_;
    RadioButton allGraphs_;
    ComboBox units_;
    ComboBox interval_;
    SingleLineField name_;
    SingleLineField startField_;
    SingleLineField finishField_;
    String lastGoodName_{80};
    String nameAtOpening_{80};
    ReportLibraryItem* item_;
    uint8_t* cancelled_;
    DateTime start_ = 0;
    DateTime finish_ = 0;
    int16_t unitAtOpening_ = 0;
    uint8_t timeScaleOnAtOpening_ = 0;
};

// What every caller of the dialog does for a report of the library: the dialog run on it,
// its name at opening given back when it was cancelled, and the report moved to its place in
// name order. True for OK.
bool EditReportInSettingsDialog(::Window* parent, ChangeNode* parentNode, ReportLibrary& library,
                                ReportLibraryItem* item);
