// The Gantt format dialogs over the tasks the task sheet has marked: Gantt Labeling Format
// (the four label fields), Gantt Summarization Format (span or multi bar, the outline
// exclusions, labels when summarized, the hidden bar) and Gantt Project Overview Format (the
// overview line and its labels). Each control opens at the value every marked task shares,
// and blank when they differ; OK writes only what the user set, then clears every project's
// marks, marks every project as changed and broadcasts change code 27.
#pragma once

#include <cstdint>
#include <optional>

#include "draw/standard_dialog.h"
#include "platform/classlib/control.h"
#include "platform/classlib/list_box.h"

class Task;

namespace gantt_format_ids {
inline constexpr uint16_t kLabelingDialog = 1250;
inline constexpr uint16_t kLeftLabel = 1251;
inline constexpr uint16_t kRightLabel = 1252;
inline constexpr uint16_t kTopLabel = 1253;
inline constexpr uint16_t kBottomLabel = 1254;
inline constexpr uint16_t kSummarizationDialog = 1259;
inline constexpr uint16_t kSpanBar = 1260;
inline constexpr uint16_t kMultiBar = 1261;
inline constexpr uint16_t kLabelsWhenSummarized = 1262;
inline constexpr uint16_t kExcludeFromWbs = 1263;
inline constexpr uint16_t kExcludeFromObs = 1264;
inline constexpr uint16_t kHideBar = 1265;
inline constexpr uint16_t kOverviewDialog = 1268;
inline constexpr uint16_t kOverviewLine = 1269;
inline constexpr uint16_t kLabelsInOverview = 1270;
// "None", then "1" to "5".
inline constexpr uint16_t kNoneText = 193;
// The undo group of the summarization format's changes.
inline constexpr uint16_t kSummarizationGroup = 4022;
// Fields whose descriptor carries this flag are not offered as labels.
inline constexpr uint16_t kNotALabelField = 256;
}  // namespace gantt_format_ids

// The value every marked task of every project with marks has; none when they differ or no
// task is marked.
std::optional<int16_t> CommonMarkedValue(int16_t (*valueOf)(const Task& task));

// What the three dialogs share: the help topic of their own id and the ending of OK.
class GanttFormatDialog : public StandardDialog {
public:
    // OK writes the marked tasks and finishes; Cancel closes; other controls go to Clicked.
    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

protected:
    GanttFormatDialog(::Window* parent, ChangeNode* parentNode, uint16_t dialogId);
    virtual void WriteMarkedTasks() = 0;
    virtual void Clicked(uint16_t) {}
    // Clears every project's marks, marks it as changed, closes and broadcasts code 27.
    void FinishOk();

private:
    uint16_t dialogId_;
};

class LabelingFormatDialog : public GanttFormatDialog {
public:
    LabelingFormatDialog(::Window* parent, ChangeNode* parentNode);
    ComboBox& Combo(int16_t side) { return combos_[side]; }

private:
    void WriteMarkedTasks() override;

    ComboBox combos_[4];
};

class SummarizationFormatDialog : public GanttFormatDialog {
public:
    SummarizationFormatDialog(::Window* parent, ChangeNode* parentNode);
    // 0 untouched (or mixed), 1 span, 2 multi.
    int16_t RadioState() const { return radioState_; }
    RadioButton& SpanButton() { return span_; }
    RadioButton& MultiButton() { return multi_; }
    CheckBox& Check(uint16_t id);

private:
    void WriteMarkedTasks() override;
    void Clicked(uint16_t id) override;

    RadioButton span_;
    RadioButton multi_;
    CheckBox labels_;
    CheckBox wbs_;
    CheckBox obs_;
    CheckBox hide_;
    int16_t radioState_ = 0;
    bool labelsTouched_ = false;
    bool wbsTouched_ = false;
    bool obsTouched_ = false;
    bool hideTouched_ = false;
};

class OverviewFormatDialog : public GanttFormatDialog {
public:
    OverviewFormatDialog(::Window* parent, ChangeNode* parentNode);
    ComboBox& LineBox() { return line_; }
    CheckBox& LabelsBox() { return labels_; }

private:
    void WriteMarkedTasks() override;
    void Clicked(uint16_t id) override;

    ComboBox line_;
    CheckBox labels_;
    bool labelsTouched_ = false;
};

// Runs the dialog of a menu command (264, 265 or 266) modally; false for another command.
bool RunGanttFormatDialog(uint16_t command, ::Window* owner, ChangeNode* parentNode);
