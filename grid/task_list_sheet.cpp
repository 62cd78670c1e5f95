/*
 * Turns change codes sent by other views into repaint, rebuild and follow steps for three task
 * sheets that differ mainly in columns, view type and reaction table. A record enters at
 * ViewTaskSheet::Notify, which asks ReactionTo; that leads to one of the three reaction functions,
 * which test their own codes first and fall back on CommonReaction. The scroll position is a
 * static per class: the destructor writes it and ShowSheet reads it, so a view built later resumes
 * where the last destroyed sheet stood. Each concrete class calls Initialize in its constructor
 * and Shutdown in its destructor.
 */
#include "grid/task_list_sheet.h"

#include "core/change_codes.h"
#include "core/change_node.h"
#include "grid/default_column_sets.h"
#include "model/project_list.h"

namespace {

using namespace change_codes;

// The codes after which both sheets rebuild.
bool RebuildsBoth(int16_t code)
{
    switch (code) {
    case kAllDataChanged:
    case kActiveProjectChanged:
    case kProjectAdded:
    case kProjectListChanged:
    case kProjectClosed:
    case kTaskRowsPasted:
    case kTaskDataChanged:
    case kTasksInserted:
    case kTaskNumbersChanged:
    case kTaskOrderChanged:
    case kResourceDataChanged:
    case kResourcesDeleted:
    case kResourceNumbersChanged:
    case kCalendarsChanged:
    case kLinksChanged:
    case kAssignmentsChanged:
    case kNotesTemplateChanged:
    case kGanttFormatsChanged:
    case kGlobalPreferencesChanged:
    case kViewsRefresh:
    case kPrinterSetup:
    case kTaskFilterChanged:
    case kDeriveOutlineCodes[0]:
    case kDeriveOutlineCodes[1]:
    case kDeriveCodeCodes[0]:
    case kDeriveCodeCodes[1]:
    case kPrinterPageLayoutChanged:
    case kSheetFontsChanged:
    case kBaselineChanged:
    case kProjectScheduleChanged:
    case kPertSettingsChanged:
    case kResourceTableEdited:
    case kPreferenceFileLoaded:
        return true;
    default:
        return false;
    }
}

// The tests don't overlap with the rebuild list by intent of order: a code found in RebuildsBoth
// never reaches the later tests, so adding a code there overrides a lighter reaction below. A code
// that matches nothing gives None, and Notify then leaves the sheet untouched.
SheetReaction CommonReaction(int16_t code)
{
    if (RebuildsBoth(code))
        return SheetReaction::Rebuild;
    if (code == kCurrentTaskChanged)
        return SheetReaction::Follow;
    if (code == kCurrentResourceChanged)
        return SheetReaction::ResourceRepaint;
    if (code >= kFirstPaneActive && code <= kLastPaneActive)
        return SheetReaction::SelectNothing;
    if (code == kPaintEnabled)
        return SheetReaction::RepaintPending;
    if (code == kGridLayoutChanged)
        return SheetReaction::Marquee;
    return SheetReaction::None;
}

}  // namespace

SheetReaction TaskListReaction(int16_t code)
{
    if (code == change_codes::kTaskListColumnsApplied)
        return SheetReaction::Rebuild;
    return CommonReaction(code);
}

SheetReaction NetworkSheetReaction(int16_t code)
{
    using namespace change_codes;
    // These codes are tested before the common table, so here they rebuild even where the Task
    // List would do nothing. The resource filter matters to this sheet and the outline tree list,
    // but not to the Task List.
    if (code == kNodeCharacteristicsChanged || code == kNetworkSheetColumnsApplied || code == kResourceFilterChanged ||
        code == kNetworkLayoutChanged)
        return SheetReaction::Rebuild;
    return CommonReaction(code);
}

SheetReaction OutlineTreeListReaction(int16_t code)
{
    using namespace change_codes;
    if (code == kNodeContentsChanged || code == kTreeListColumnsApplied || code == kResourceFilterChanged)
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

// Runs after the concrete class's destructor, and so after Shutdown. The instance destroyed last
// decides the remembered position, a sheet drawing on a page included.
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

// Places the sheet while it may still be hidden, so that showing it doesn't first display another
// position.
void ViewTaskSheet::ShowSheet()
{
    PlaceAt(position_.topRow, position_.leftColumn);
    Show();
}

// The row cache goes first, since the active task's row is looked up afresh. If that task has no
// visible row, FollowActiveTask lands on row 0; a sheet with the focus then makes row 0's task
// active and broadcasts it.
void ViewTaskSheet::FollowActiveTaskRow()
{
    ResetRowCache();
    FollowActiveTask();
    if (IsActive())
        SetActiveFromRow(CurrentRow(), true);
}

// A sheet gets its own broadcasts back as well. Returning early for them keeps a sheet from
// rebuilding in answer to its own edit.
void ViewTaskSheet::Notify(const ChangeRecord& record)
{
    if (IsClosing())
        return;
    if (record.sender == this) {
        // The sheet's own edit has been committed (schedule included) and repainted by it. A
        // sheet beside a chart (not the Task List, view 2) also repaints what follows the
        // active task it chose.
        if (record.code == change_codes::kCurrentTaskChanged &&
            ReactionTo(change_codes::kCurrentTaskChanged) == SheetReaction::Follow && ViewType() != 2)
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
        // Only the network sheet, view 4, rebuilds for a new active resource; the other sheets
        // repaint just what depends on it.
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
        // The qualified name calls the grid's own handler directly. An unqualified Notify would
        // come back into this function and recurse without end.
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
    // Called here rather than in ViewTaskSheet's constructor, because only now do virtual calls
    // such as Columns and ViewType reach this class; during the base constructor ReactionTo is
    // still pure.
    Initialize();
}

// Shutdown runs while the object is still a TaskListSheet, so virtual calls made from it still
// find this class's overrides.
TaskListSheet::~TaskListSheet() { Shutdown(); }

RememberedSheetPosition& TaskListSheet::Remembered()
{
    // The base class keeps a reference to this object, so it must outlive each sheet; a
    // function-local static does, and starts at row 0, column 0.
    static RememberedSheetPosition position;
    return position;
}

ColumnSet* TaskListSheet::Columns() { return GetTaskListColumns(); }

void TaskListSheet::ActiveTaskChanged() { FollowActiveTaskRow(); }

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

// Rebuild also settles the current row, by following the active task or, with the focus, by
// leading it, so no separate follow step is needed.
void NetworkTaskSheet::ActiveTaskChanged() { Rebuild(); }

// ---- The outline tree's list ---------------------------------------------------------------

OutlineTreeList::OutlineTreeList(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar,
                                 DrawSurface* pageSurface)
    : ViewTaskSheet(parent, ownerNode, editBar, sheet_kinds::OutlineTreeTaskSheet, change_codes::kOutlineTreeListActive,
                    Remembered(), pageSurface)
{
    Initialize();
}

OutlineTreeList::~OutlineTreeList() { Shutdown(); }

RememberedSheetPosition& OutlineTreeList::Remembered()
{
    static RememberedSheetPosition position;
    return position;
}

ColumnSet* OutlineTreeList::Columns() { return GetTreeListColumnSet(); }
