/*
 * Offers the outline levels in a combo box and runs the summarizing at the level picked. An item's
 * index is its level less kMinOutlineLevel, a rule the constructor and ChosenLevel must both
 * follow.
 */
#include "model/dialogs/summarize_tasks_dialog.h"

#include "frame/services/frame_services.h"
#include "model/outline_node.h"
#include "model/project_list.h"
#include "model/summarize_tasks.h"
#include "platform/classlib/event.h"
#include "platform/user/message_box.h"

#include <string>

SummarizeTasksDialog::SummarizeTasksDialog(::Window* owner, bool allProjects)
    : StandardDialog(owner, uint16_t(kSummarizeTasksDialogId)), allProjects_(allProjects),
      level_(this, uint16_t(kSummarizeLevelComboId))
{
    for (int16_t level = kMinOutlineLevel; level <= kMaxOutlineLevel; ++level)
        level_.AddString(std::to_string(level).c_str());
    // With a lowest level of 1, a remembered level of 3 selects item 2.
    level_.ChangeSelection(int16_t(SummarizeLevel() - kMinOutlineLevel));
    EnableHelp(true);
}

int16_t SummarizeTasksDialog::ChosenLevel() const
{
    const int16_t index = level_.GetSelection();
    if (index < 0)
        return SummarizeLevel();
    return int16_t(index + kMinOutlineLevel);
}

long SummarizeTasksDialog::ButtonClick(const ControlEvt& event)
{
    StandardDialog::ButtonClick(event);
    switch (event.GetControlID()) {
    case win::IDOK:
        // With no project list there is nothing to summarize, but the level is still remembered
        // for the next opening.
        if (ProjectList* projects = OpenProjects())
            RunSummarizeTasks(*projects, ChosenLevel(), allProjects_);
        else
            SetSummarizeLevel(ChosenLevel());
        EndDlg(win::IDOK);
        break;
    case win::IDCANCEL:
        EndDlg(win::IDCANCEL);
        break;
    default:
        break;
    }
    return 0;
}

long SummarizeTasksDialog::HelpRequest(const Event&)
{
    GetFrameServices().showHelp(uint16_t(kSummarizeTasksDialogId));
    return 0;
}
