// The Summarize Tasks dialog: a combo box of the levels 1 to 10, opening at the level chosen
// last; OK remembers the level and summarizes the active project (or every open project).
#pragma once

#include "draw/standard_dialog.h"
#include "platform/classlib/list_box.h"

#include <cstdint>

class SummarizeTasksDialog : public StandardDialog {
public:
    SummarizeTasksDialog(::Window* owner, bool allProjects);

    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

    ComboBox& LevelBox() { return level_; }
    // The level of the chosen item; the remembered level when none is chosen.
    int16_t ChosenLevel() const;

private:
    bool allProjects_;
    ComboBox level_;
};
