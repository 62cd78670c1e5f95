/*
 * Fits the sheet grid into a dialog: the constructor marks it and makes it a Tab stop, the dialog
 * manager's key query is answered here, and other messages go on to SheetGrid.
 */
#include "grid/dialog_sheet_grid.h"

#include "platform/classlib/dialog_window.h"
#include "platform/user/user.h"

DialogSheetGrid::DialogSheetGrid(DialogWindow& dialog, ChangeNode* ownerNode, const EditBarParts& editBar,
                                 bool horizontalBar, bool verticalBar, uint16_t controlId)
    : SheetGrid(&dialog, ownerNode, editBar, horizontalBar, verticalBar, nullptr, controlId)
{
    MarkInDialog();
    SetStyle(win::WS_TABSTOP, true);
}

long DialogSheetGrid::HandleMessage(const Event& event)
{
    if (event.Message() == win::WM_GETDLGCODE)
        return kDialogGridKeys;
    return SheetGrid::HandleMessage(event);
}

void DialogSheetGrid::Deactivate() {}
