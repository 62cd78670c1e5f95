// The Reports dialog: the user's reports, the active one chosen in the list, and reports made,
// copied, deleted and edited (in the Report Settings dialog). Every change takes effect in the
// report library at once; only OK ends the dialog, and it records "Set Active Report" while a
// batch is recorded when the choice differs from the one at opening.
#pragma once

#include <cstdint>

#include "draw/standard_dialog.h"
#include "platform/classlib/control.h"
#include "platform/classlib/list_box.h"

class ReportsDialog : public StandardDialog {
public:
    ReportsDialog(::Window* parent, ChangeNode* parentNode);

    long ButtonClick(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long ListBoxClk(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

    ListBox& List() { return list_; }

private:
    void FillList();
    void EditActive();
    void AddNew();
    void Finish();

    PushButton new_;
    PushButton copy_;
    PushButton delete_;
    PushButton edit_;
    ListBox list_;
    int16_t indexAtOpening_ = -1;
};

// Setup > Reports...: the dialog run modally on the owner.
void RunReportsDialog(::Window* owner, ChangeNode* parentNode);

// What a layout editor of a report body shows when asked to edit the active report while
// there is none.
void ShowNoActiveReportNotice(win::HWND owner);
// A double-click in a report body editor: the active report edited in the Report Settings
// dialog as the Reports dialog's Edit... does, or the notice when there is none. True for OK.
bool EditActiveReportSettings(::Window* owner, ChangeNode* parentNode);
