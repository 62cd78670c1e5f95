// The "Distribution..." page of the distribution spreadsheet's Preferences (page 14): which
// value rows the period pane shows, Work Performed in units or percent, the totals rows and
// their unit, and the periods' interval and label format. The interval and the format apply at
// once (Cancel puts back those the page found); the rest is stored on OK, Apply and a switch to
// another page.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "frame/preferences_dialog.h"
#include "platform/classlib/control.h"
#include "platform/classlib/list_box.h"

namespace dist_contents_ids {
inline constexpr uint16_t Dialog = 5170;
inline constexpr uint16_t EffortUnits = 5173;
inline constexpr uint16_t EffortCost = 5174;
inline constexpr uint16_t BaselineUnits = 5171;
inline constexpr uint16_t BaselineCost = 5172;
inline constexpr uint16_t WorkPerformed = 5175;
inline constexpr uint16_t Bcwp = 5176;
inline constexpr uint16_t PerformedAs = 5178;
inline constexpr uint16_t ShowTotals = 5179;
inline constexpr uint16_t TotalsUnit = 5181;
inline constexpr uint16_t Interval = 5182;
inline constexpr uint16_t Format = 5183;
inline constexpr int16_t Page = 14;
}  // namespace dist_contents_ids

class DistContentsPage final : public PreferencePage {
public:
    explicit DistContentsPage(PreferencesDialog& host);
    ~DistContentsPage() override;

    bool Commit(const ControlEvt& event) override;
    long ButtonClick(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;

    ComboBox& IntervalList() { return *interval_; }
    ComboBox& FormatList() { return *format_; }
    ComboBox& PerformedAsList() { return *performedAs_; }

    static std::unique_ptr<PreferencePage> Make(const PreferencePageContext& context);

private:
    struct RowBox {
        int16_t kind;
        bool units;
        std::unique_ptr<CheckBox> box;
    };
    void Load();
    void Store();
    void ChooseInterval();
    void ChooseFormat();
    void FollowChecks();

    std::array<RowBox, 6> rows_;
    std::unique_ptr<ComboBox> performedAs_;
    std::unique_ptr<CheckBox> showTotals_;
    std::unique_ptr<ComboBox> totalsUnit_;
    std::unique_ptr<ComboBox> interval_;
    std::unique_ptr<ComboBox> format_;
    int16_t foundScale_ = 0;
    int16_t foundFormat_ = 0;
};

// Makes page 14 the distribution spreadsheet's Distribution page.
void RegisterDistContentsPage();
