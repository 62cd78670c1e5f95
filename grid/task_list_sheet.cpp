#include "grid/task_list_sheet.h"

#include "core/change_node.h"
#include "grid/default_column_sets.h"
#include "model/project_list.h"

namespace {

// The codes after which both sheets rebuild.
bool RebuildsBoth(int16_t code)
{
    switch (code) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 8:
    case 9:
    case 10:
    case 11:
    case 13:
    case 16:
    case 17:
    case 18:
    case 21:
    case 22:
    case 24:
    case 26:
    case 27:
    case 43:
    case 44:
    case 45:
    case 48:
    case 69:
    case 70:
    case 72:
    case 73:
    case 75:
    case 80:
    case 93:
    case 94:
    case 95:
    case 96:
    case 99:
        return true;
    default:
        return false;
    }
}

SheetReaction CommonReaction(int16_t code)
{
    if (RebuildsBoth(code))
        return SheetReaction::Rebuild;
    if (code == 7)
        return SheetReaction::Follow;
    if (code == 14)
        return SheetReaction::ResourceRepaint;
    if (code >= 49 && code <= 67)
        return SheetReaction::SelectNothing;
    if (code == 100)
        return SheetReaction::RepaintPending;
    if (code == 103)
        return SheetReaction::Marquee;
    return SheetReaction::None;
}

constexpr int16_t kTaskListColumnsApplied = 34;

}  // namespace

SheetReaction TaskListReaction(int16_t code)
{
    if (code == kTaskListColumnsApplied)
        return SheetReaction::Rebuild;
    return CommonReaction(code);
}

SheetReaction NetworkSheetReaction(int16_t code)
{
    if (code == 29 || code == 30 || code == 47 || code == 68)
        return SheetReaction::Rebuild;
    return CommonReaction(code);
}

// ---- The shared sheet of a view ----------------------------------------------------------------

ViewTaskSheet::ViewTaskSheet(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar, int16_t kind,
                             int16_t focusCode, RememberedSheetPosition& position, DrawSurface* pageSurface)
    : TaskSheet(parent, ownerNode, editBar, pageSurface), focusCode_(focusCode), position_(position)
{
    SetSheetKind(kind);
}

ViewTaskSheet::~ViewTaskSheet()
{
    position_.topRow = TopRow();
    position_.leftColumn = LeftColumn();
}

long ViewTaskSheet::FocusChange(const FocusChangeEvt& event)
{
    if (event.gainedFocus())
        BroadcastChange(this, focusCode_);
    return TaskSheet::FocusChange(event);
}

void ViewTaskSheet::ShowSheet()
{
    PlaceAt(position_.topRow, position_.leftColumn);
    Show();
}

void ViewTaskSheet::Notify(const ChangeRecord& record)
{
    if (IsClosing())
        return;
    if (record.sender == this) {
        RescheduleAfterOwnChange();
        if (record.code == 7 && ReactionTo(7) == SheetReaction::Follow && ViewType() == 4)
            RepaintForFilter(false);
        return;
    }
    switch (ReactionTo(record.code)) {
    case SheetReaction::Rebuild:
        Rebuild();
        break;
    case SheetReaction::Follow:
        ActiveTaskChanged();
        RepaintForFilter(false);
        break;
    case SheetReaction::ResourceRepaint:
        if (ViewType() == 4)
            Rebuild();
        RepaintForFilter(true);
        break;
    case SheetReaction::SelectNothing:
        (void)SelectRange(0, -1, -1, -1, -1, false);
        break;
    case SheetReaction::Marquee:
        ClearCopyMarquee();
        (void)RefreshCells(CurrentRow(), CurrentColumn(), CurrentRow(), CurrentColumn(), false);
        break;
    case SheetReaction::RepaintPending:
        SheetGrid::Notify(record);
        break;
    case SheetReaction::None:
        break;
    }
}

// ---- The Task List ---------------------------------------------------------------------------

TaskListSheet::TaskListSheet(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar,
                             DrawSurface* pageSurface)
    : ViewTaskSheet(parent, ownerNode, editBar, sheet_kinds::TaskList, 56, Remembered(), pageSurface)
{
    Initialize();
}

TaskListSheet::~TaskListSheet() { Shutdown(); }

RememberedSheetPosition& TaskListSheet::Remembered()
{
    static RememberedSheetPosition position;
    return position;
}

ColumnSet* TaskListSheet::Columns() { return GetTaskListColumns(); }

void TaskListSheet::ActiveTaskChanged()
{
    ResetRowCache();
    FollowActiveTask();
    if (IsActive())
        SetActiveFromRow(CurrentRow(), true);
}

// ---- The network view's sheet ----------------------------------------------------------------

NetworkTaskSheet::NetworkTaskSheet(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar,
                                   DrawSurface* pageSurface)
    : ViewTaskSheet(parent, ownerNode, editBar, sheet_kinds::NetworkTaskSheet, 52, Remembered(), pageSurface)
{
    Initialize();
}

NetworkTaskSheet::~NetworkTaskSheet() { Shutdown(); }

RememberedSheetPosition& NetworkTaskSheet::Remembered()
{
    static RememberedSheetPosition position;
    return position;
}

ColumnSet* NetworkTaskSheet::Columns() { return GetNetworkSheetColumns(); }

void NetworkTaskSheet::ActiveTaskChanged() { Rebuild(); }
