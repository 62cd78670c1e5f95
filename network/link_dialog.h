// The Predecessor-Successor Link dialog, opened by a double click on a link line of the network
// diagram: it names the two tasks and changes the link's relation and lead or lag in place.
// Cancel puts the relation and lag back as they were; OK keeps them as one Undo step, marks
// the project changed and its schedule stale.
#pragma once

#include <cstdint>
#include <memory>

#include "draw/choice_combo_box.h"
#include "draw/standard_dialog.h"
#include "platform/classlib/edit.h"

class ChangeNode;
class Link;
class Task;

namespace link_dialog_ids {
inline constexpr uint16_t Dialog = 5770;
inline constexpr uint16_t PredecessorLabel = 5771;
inline constexpr uint16_t SuccessorLabel = 5772;
inline constexpr uint16_t Lag = 5773;
inline constexpr uint16_t Relation = 5774;
// The name of the dialog's undo step.
inline constexpr uint16_t EditLinkName = 4099;
// The most characters of a lead or lag.
inline constexpr int16_t kLagChars = 10;
}  // namespace link_dialog_ids

class LinkDialog : public StandardDialog {
public:
    LinkDialog(::Window* owner, ChangeNode* parentNode, Link& link, Task& successor);
    ~LinkDialog() override;

    ComboBox& Relations() { return *relations_; }
    Edit& LagField() { return *lag_; }

    long ButtonClick(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    // A typed lead or lag goes to the link; a refused one is reported and leaves the old value.
    void TakeTypedLag();
    void KeepChanges();
    void PutSavedValuesBack();

    Link& link_;
    Task& successor_;
    int32_t savedLag_;
    int16_t savedType_;
    // Whether the project was saved when the dialog opened: a lag taken and put back by Cancel
    // leaves nothing to save.
    bool wasSaved_;
    std::unique_ptr<ChoiceComboBox> relations_;
    std::unique_ptr<Edit> lag_;
};

// Runs the dialog modally; true when it ended with OK.
bool RunLinkDialog(::Window* owner, ChangeNode* parentNode, Link& link, Task& successor);
