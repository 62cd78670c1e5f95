// FormatTemplate: the Format template, a form on dialog 2227 that edits the current task's own
// Gantt format: the fields that label its bar on the left, right, top and bottom, span-bar or
// multi-bar summary, exclusion from the WBS or OBS outline (an excluded task moves to the end
// of that outline at level 1), its overview bar, whether its labels show in the overview and
// when summarized, and whether its bar is hidden. Each change is one undo step.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "lists/template_pane.h"

class Task;

namespace format_template_ids {
inline constexpr uint16_t kDialog = 2227;
inline constexpr uint16_t kHideBar = 2228;
inline constexpr uint16_t kLeftLabel = 2229;
inline constexpr uint16_t kRightLabel = 2230;
inline constexpr uint16_t kTopLabel = 2231;
inline constexpr uint16_t kBottomLabel = 2232;
inline constexpr uint16_t kSpanBar = 2233;
inline constexpr uint16_t kMultiBar = 2234;
inline constexpr uint16_t kLabelsWhenSummarized = 2235;
inline constexpr uint16_t kExcludeFromWbs = 2236;
inline constexpr uint16_t kExcludeFromObs = 2237;
inline constexpr uint16_t kOverviewBar = 2238;
inline constexpr uint16_t kLabelsInOverview = 2239;
// Fields whose descriptor carries this flag are not offered as labels.
inline constexpr uint16_t kNotALabelField = 256;
}  // namespace format_template_ids

struct FormatTemplateEntry {
    TemplateControlKind kind;
    uint16_t controlId;
};
inline constexpr int16_t kFormatTemplateEntries = 12;
extern const std::array<FormatTemplateEntry, kFormatTemplateEntries> kFormatTemplateTable;

class FormatTemplate final : public TemplatePane {
public:
    FormatTemplate(::Window* host, ChangeNode* hostNode);
    ~FormatTemplate() override;

    // ---- TemplatePane ----
    int16_t ControlCount() const override { return kFormatTemplateEntries; }
    TemplateControlKind ControlKind(int16_t entry) const override;
    Control* ControlAt(int16_t entry) const override;
    TemplateControlWindow* ButtonAt(int16_t entry) const override;
    int16_t FocusCode() const override;
    void InitMenuItems(win::HMENU bar) override;

    // ---- Events ----
    long HelpRequest(const Event& event) override;
    long EditFocusChg(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long ButtonClick(const ControlEvt& event) override;
    void Notify(const ChangeRecord& record) override;

    // Shows the current task's format, or clears every control without a task.
    void Refresh();

protected:
    void ControlFocused(Control& control) override;

private:
    ComboBox* List(uint16_t controlId) const;
    void FillLabelLists();
    // One change of the task's format in its own undo group, then the edit ended.
    void ChangeFormat(Task& task, uint16_t controlId, int16_t choice);
    void ChangeButton(Task& task, uint16_t controlId);

    std::array<std::unique_ptr<TemplateControlWindow>, kFormatTemplateEntries> controls_;
};
