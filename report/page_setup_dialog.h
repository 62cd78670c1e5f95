// The Page Setup dialog: the page setup (the print scale or Fit To Page, and the four margins
// in centimetres or inches as the international settings measure) and the print settings of
// one view at a time (title, where header, footer, headings, descriptions and legends print,
// borders, manual date range). It opens on the current view; the "Window:" list switches to
// another view, applying what was edited to the record of the view left.
//
// The scale and the margins go into the page setup as soon as their fields pass their checks,
// and Cancel puts back what the page setup held when the dialog opened; a record's fields are
// written only when the edits are applied (OK with changes, or a switch of the "Window:" list),
// and a switch's writes stay after Cancel.
//
// The result: with OK, 1 when anything was changed, else 0; with Cancel, 1 when changes were
// applied by switching views, else 0.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "calendar/date_time.h"
#include "core/field_controls.h"
#include "draw/standard_dialog.h"
#include "platform/classlib/control.h"
#include "platform/classlib/list_box.h"
#include "report/page_setup_rows.h"

class PageSetupDialog : public StandardDialog {
public:
    // The margins in the order the dialog keeps them.
    enum Margin : int16_t { kLeft = 0, kRight = 1, kTop = 2, kBottom = 3 };
    static constexpr int16_t kMarginCount = 4;
    static constexpr int16_t kLeastPercent = 20;
    static constexpr int16_t kMostPercent = 200;
    static constexpr double kMostMarginCm = 8.0;
    static constexpr double kMostMarginInches = 3.0;
    static constexpr double kCmPerInch = 2.54;

    // On the current view's settings.
    PageSetupDialog(::Window* parent, ChangeNode* parentNode);

    // ---- State ----
    int16_t ViewType() const { return viewType_; }
    bool IsMetric() const { return metric_ != 0; }
    bool Changed() const { return changed_ != 0; }
    bool ScalingChanged() const { return scalingChanged_ != 0; }
    bool AppliedOnSwitch() const { return applied_ != 0; }
    const PageSetupLayout& Layout() const { return layout_; }

    // ---- Controls ----
    ComboBox& WindowList() { return *windowList_; }
    GroupBox& LayoutGroup() { return *layoutGroup_; }
    SingleLineField& TitleField() { return *title_; }
    FixedText& RowLabel(int16_t row) { return *rowLabels_[std::size_t(row)]; }
    ComboBox& RowList(int16_t row) { return *rowLists_[std::size_t(row)]; }
    CheckBox& AroundPage() { return *aroundPage_; }
    CheckBox& AroundHeader() { return *aroundHeader_; }
    CheckBox& AroundFooter() { return *aroundFooter_; }
    CheckBox& UseManualDateRange() { return *useManualRange_; }
    GroupBox& DateRangeGroup() { return *dateGroup_; }
    SingleLineField& StartField() { return *start_; }
    SingleLineField& FinishField() { return *finish_; }
    RadioButton& FitToPage() { return *fitToPage_; }
    RadioButton& ManualScaling() { return *manualScaling_; }
    SingleLineField& ScalingField() { return *scaling_; }
    SingleLineField& MarginField(int16_t margin) { return *margins_[std::size_t(margin)]; }
    FixedText& UnitLabel() { return *unitLabel_; }

    // ---- Event operations ----
    bool IsValidatedField(int16_t controlId) override;
    bool ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId) override;
    long ButtonClick(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    // Shows the view's record, rows, borders, date range and scale.
    void LoadView();
    void ShowTitle();
    void ShowRows();
    void ShowDateRange();
    void ShowScaling();
    void ShowMargins();
    void ShowDate(bool start);
    void UpdateEnabling();
    // The record of the view shown takes the edits; the page setup takes Fit To Page.
    void ApplyEdits();
    // The other view of the "Window:" list.
    void SwitchView();
    void Accept();
    void Cancel();

    bool CheckScaling();
    bool CheckMargin(int16_t margin);
    bool CheckDate(bool start);
    // The margin's field index for a control id, -1 for another control.
    static int16_t MarginOfField(int16_t controlId);
    double& MarginValue(int16_t margin);
    // Whether the row's list shows "None".
    bool RowShowsNone(int16_t row) const;

    std::unique_ptr<ComboBox> windowList_;
    std::unique_ptr<GroupBox> layoutGroup_;
    std::unique_ptr<SingleLineField> title_;
    std::array<std::unique_ptr<FixedText>, kPageSetupRowCount> rowLabels_;
    std::array<std::unique_ptr<ComboBox>, kPageSetupRowCount> rowLists_;
    std::unique_ptr<CheckBox> aroundPage_;
    std::unique_ptr<CheckBox> aroundHeader_;
    std::unique_ptr<CheckBox> aroundFooter_;
    std::unique_ptr<GroupBox> dateGroup_;
    std::unique_ptr<CheckBox> useManualRange_;
    std::unique_ptr<FixedText> startLabel_;
    std::unique_ptr<FixedText> finishLabel_;
    std::unique_ptr<SingleLineField> start_;
    std::unique_ptr<SingleLineField> finish_;
    std::unique_ptr<RadioButton> fitToPage_;
    std::unique_ptr<RadioButton> manualScaling_;
    std::unique_ptr<SingleLineField> scaling_;
    std::array<std::unique_ptr<SingleLineField>, kMarginCount> margins_;
    std::unique_ptr<FixedText> unitLabel_;

    int16_t viewType_ = 0;
    PageSetupLayout layout_;
    // What the page setup held when the dialog opened, for Cancel.
    double openedScale_ = 1.0;
    std::array<double, kMarginCount> openedMargins_{};
    uint8_t openedFitToPage_ = 0;
    uint8_t metric_ = 0;
    DateTime manualStart_ = 0;
    DateTime manualFinish_ = 0;
    uint8_t scalingChanged_ = 0;
    uint8_t changed_ = 0;
    uint8_t applied_ = 0;
};

// Runs the dialog modally on the owner; answers its result.
int16_t RunPageSetupDialog(::Window* owner, ChangeNode* parentNode);
