// DialogSheetGrid: the sheet grid that lives inside a dialog or a preference page, beside an
// edit bar the dialog builds for it. It is a stop of the dialog's Tab order; it tells the
// dialog manager that it wants the arrow and character keys, so that Tab and Enter stay the
// dialog's while the grid itself has the focus; while the grid is active its edit field asks
// for every key, so that Enter, Esc and Tab typed into a cell reach the grid. The selection
// stays highlighted when the focus moves to another control of the dialog, and a click on a
// control that a refused commit swallowed is posted to that control again.
#pragma once

#include "grid/sheet_grid.h"

class DialogWindow;

// The dialog manager's key query answered by the grid: arrows and characters.
inline constexpr long kDialogGridKeys = 129;

class DialogSheetGrid : public SheetGrid {
public:
    // The parent is the dialog (or page); the derived grid calls Initialize at the end of its
    // own constructor.
    DialogSheetGrid(DialogWindow& dialog, ChangeNode* ownerNode, const EditBarParts& editBar, bool horizontalBar,
                    bool verticalBar, uint16_t controlId = kDialogGridId);

    long HandleMessage(const Event& event) override;
    // The highlight and the current cell's frame stay when the focus moves on.
    void Deactivate() override;
};
