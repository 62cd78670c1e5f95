/*
 * Presents the active project's tasks as an editable grid, one task per row and one ColumnSet
 * entry per column. RowInfo maps a row to its task and RowOfTask maps back, both using the same
 * order mode, parent and flat-list settings. Typed text goes through CommitCell to SetTaskField or
 * NewTaskFromText, then CommitChange finishes the edit and RepaintAfterCommit redraws. Row lookups
 * are cached, so ResetRowCache must follow each change to the order, number or visibility of
 * tasks. The current row and the project's active task follow each other, with followSuppressed_
 * stopping the echo.
 */
#include "grid/task_sheet.h"

#include <algorithm>
#include <cstring>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/focus_stack.h"
#include "core/res_message.h"
#include "core/undo_group_scope.h"
#include "core/undo_manager.h"
#include "core/window_wrappers.h"
#include "draw/settings_fonts.h"
#include "filters/services/filter_services.h"
#include "frame/command_ids.h"
#include "frame/services/frame_services.h"
#include "frame/services/menu_routing.h"
#include "grid/services/sheet_grid_services.h"
#include "grid/task_filter_tests.h"
#include "grid/task_sheet_strings.h"
#include "model/edit_commit.h"
#include "model/field_descriptor.h"
#include "model/field_list.h"
#include "model/field_type.h"
#include "model/field_text.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "model/undo_store.h"
#include "platform/classlib/bitmap.h"
#include "platform/classlib/list_box.h"
#include "platform/user/menus.h"
#include "report/services/page_setup_services.h"
#include "model/dialogs/list_box_field_choices.h"

namespace {

// The outline mark column: no field, 0.2 inch, no title, fixed, left-aligned.
ColumnEntry MarkColumnEntry()
{
    ColumnEntry entry;
    // The negative field id is what the title, text and read-only code test to treat the column as
    // having no field.
    entry.fieldId = -1;
    entry.width = 20;
    entry.fixed = 1;
    entry.alignment = 0;
    return entry;
}

// One entry serves every sheet. It is handed out by reference, and SetColumnWidth refuses the mark
// column so that a drag in one sheet can't change it for the others.
ColumnEntry& MarkEntry()
{
    static ColumnEntry entry = MarkColumnEntry();
    return entry;
}

// The field types whose values are numbers and dates: their default format is as wide as the
// field's width in characters of digits. Texts are as long as the planner writes them.
bool ValueFitsByCharacters(int16_t type)
{
    switch (type) {
    case Integer:
    case Decimal:
    case Duration:
    case Date:
    case Rate:
    case Units:
        return true;
    default:
        return false;
    }
}

constexpr int16_t kOutlineIndentPixels = 10;
constexpr int16_t kMarkPixels = 9;

// Stands in for a task wherever only a field's description is needed, as for column widths or the
// blank last row. It can be null, so callers test it.
Task* TaskPrototype() { return GetPrototypes().taskTemplate; }

FontEntry* SheetFont(bool header)
{
    SettingsFonts* fonts = GetSheetGridServices().settingsFonts;
    if (!fonts)
        return nullptr;
    return header ? fonts->SpreadsheetHeaderFont() : fonts->SpreadsheetDataFont();
}

// Makes the project active for a commit and puts the one before back afterwards.
class ActiveProjectScope {
public:
    // Changes the active project silently: no change code is sent, so other views don't react to
    // the switch. With no open project list the scope does nothing, then or at its end.
    explicit ActiveProjectScope(Project* project)
    {
        list_ = OpenProjects();
        if (!list_)
            return;
        before_ = list_->active;
        list_->active = project;
    }
    ~ActiveProjectScope()
    {
        if (list_)
            list_->active = before_;
    }
    // A copy would put the earlier project back a second time, at the wrong moment.
    ActiveProjectScope(const ActiveProjectScope&) = delete;
    ActiveProjectScope& operator=(const ActiveProjectScope&) = delete;

private:
    ProjectList* list_ = nullptr;
    Project* before_ = nullptr;
};

// Any mode but ObsOrder yields the WBS node, even a mode that is no outline. Callers must
// therefore establish an outline mode first, as IsSummaryRow does with IsOutlineMode.
OutlineNode* NodeOf(Task& task, int16_t mode) { return mode == ObsOrder ? &task.obsNode : &task.wbsNode; }

bool IsOutlineMode(int16_t mode) { return mode == WbsOrder || mode == ObsOrder; }

bool IsMarked(const Task& task) { return (task.marks & kTaskMarkedForCommand) != 0; }

void Repaint(SheetGrid& sheet) { (void)sheet.RefreshCells(-1, -1, -1, -1, false); }

// The pixels of a width in hundredths of an inch at the resolution, and back.
int16_t HundredthsToPixels(int16_t hundredths, int16_t perInch)
{
    // Adding 50 rounds to the nearest pixel: 20 hundredths at 96 pixels per inch is (1920 + 50) /
    // 100 = 19. The product is formed in 32 bits, as it can exceed 16.
    return int16_t((int32_t(hundredths) * perInch + 50) / 100);
}

int16_t PixelsToHundredths(int16_t pixels, int16_t perInch)
{
    // Without a usable resolution the number passes through unchanged, which avoids dividing by
    // zero. Otherwise 19 pixels at 96 per inch give (1900 + 48) / 96 = 20, the inverse of the
    // example above.
    if (perInch <= 0)
        return pixels;
    return int16_t(std::clamp<int32_t>((int32_t(pixels) * 100 + perInch / 2) / perInch, 0, INT16_MAX));
}

}  // namespace

TaskSheet::TaskSheet(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar, DrawSurface* pageSurface)
    : EditSheet(parent, ownerNode, editBar, true, true, pageSurface)
{
    const Dimension size(kMarkPixels, kMarkPixels);
    expandedMark_ =
        std::make_unique<BitmapObject>(Bitmap(task_sheet_strings::kExpandedMarkBitmap), Point(-1, -1), size);
    collapsedMark_ =
        std::make_unique<BitmapObject>(Bitmap(task_sheet_strings::kCollapsedMarkBitmap), Point(-1, -1), size);
    // On the focus stack, so that the focus comes back to the sheet after a menu command or
    // a dialog; the pane's destructor takes the entry off again.
    if (!IsOffScreen())
        FocusStack::Push(this);
}

TaskSheet::~TaskSheet() = default;

// ---- Rows ------------------------------------------------------------------------------------

void TaskSheet::ResetRowCache()
{
    // A count of -1 means not counted yet. The cached task pointers go together with the row
    // numbers, since a deleted or moved task would make either one wrong.
    rowCount_ = -1;
    cachedRow_ = -1;
    cachedTask_ = nullptr;
    cachedProject_ = nullptr;
    rowAnchors_.Clear();
    // The project keeps a row count of its own; left in place, it could answer the next count with
    // the old number.
    if (ProjectList* list = OpenProjects())
        if (list->active)
            list->active->cachedRowCount = -1;
}

bool TaskSheet::IsFlatList() { return true; }

bool TaskSheet::SummarizeParents() { return GetGlobalPreferences().cumulateParents != 0; }

// Nonzero when the row stands for its children too. With parent summing on, each task with outline
// children qualifies; with it off, only a collapsed one in a sheet that isn't a flat list. Outside
// the outline orders the answer is 0.
int16_t TaskSheet::IsSummaryRow(Project* project, Task* task)
{
    if (!project || !task || !IsOutlineMode(project->orderMode))
        return 0;
    if (!task->HasOutlineChildren(project->orderMode))
        return 0;
    if (SummarizeParents())
        return 1;
    return NodeOf(*task, project->orderMode)->collapsed && !IsFlatList() ? 1 : 0;
}

// Gives an empty result for a negative row or when no project is active. For a row past the last
// task, such as the blank one, the project is set and the task is null; callers use that
// difference to recognise a new task.
TaskRow TaskSheet::RowInfo(int32_t row)
{
    TaskRow info;
    ProjectList* list = OpenProjects();
    if (!list || !list->active || row < 0)
        return info;
    Project* project = list->active;
    info.project = project;
    // Rows remembered for another project would return that project's tasks, so they are dropped
    // when the active project has changed.
    if (cachedProject_ != project) {
        cachedRow_ = -1;
        cachedTask_ = nullptr;
        rowAnchors_.Clear();
    }
    // The last row found is offered as a starting hint, which spares neighbouring rows a search
    // from the top. Row -1 marks the hint as absent, and the lambda then passes a null task along
    // with it.
    const RowCache cache{cachedTask_ ? cachedRow_ : -1, cachedTask_, project};
    const bool parents = SummarizeParents();
    const bool flat = IsFlatList();
    info.task = rowAnchors_
                    .Find(row, cache,
                          [&](int32_t r, const RowCache& hint) {
                              Task* task = project->NthTaskInOrder(r, project->orderMode, parents, flat, hint.row,
                                                                   hint.row >= 0 ? hint.task : nullptr);
                              return task ? RowCache{r, task, project} : RowCache{};
                          })
                    .task;
    // Only a row that has a task is remembered, so asking for the blank row leaves the previous
    // hint in place.
    if (info.task) {
        cachedRow_ = row;
        cachedTask_ = info.task;
        cachedProject_ = project;
    }
    return info;
}

int32_t TaskSheet::RowOfTask(Project* project, Task* task)
{
    if (!project || !task)
        return -1;
    // Takes the same mode, parent and flat-list settings as RowInfo; if they differed, the row
    // found here would show another task there.
    return project->VisibleIndexOf(task, project->orderMode, SummarizeParents(), IsFlatList(), false);
}

void TaskSheet::GoToTask(Project* project, Task* task)
{
    // A task hidden by a filter or a collapsed parent has no row, and the current cell then stays
    // where it is.
    const int32_t row = RowOfTask(project, task);
    if (row < 0)
        return;
    const int32_t column = std::max<int32_t>(CurrentColumn(), 0);
    (void)SetCurrentCell(row, column, true);
}

int32_t TaskSheet::RowCount()
{
    if (rowCount_ >= 0)
        return rowCount_;
    ProjectList* list = OpenProjects();
    // This 0 isn't cached, so the count is right as soon as a project becomes active.
    if (!list || !list->active)
        return 0;
    Project* project = list->active;
    int32_t rows = project->VisibleTaskCount(project->orderMode, SummarizeParents(), IsFlatList(), false);
    // On screen one blank row follows the tasks, where typing creates a new one: 12 visible tasks
    // make 13 rows. A printed sheet leaves it out.
    if (!IsOffScreen())
        ++rows;
    rowCount_ = rows;
    return rows;
}

// ---- Columns ---------------------------------------------------------------------------------

bool TaskSheet::HasMarkColumn()
{
    // The test depends on the order mode, so changing that mode shifts the column numbers by one.
    // Code that keeps a column number across such a change would point at a neighbour.
    ProjectList* list = OpenProjects();
    return list && list->active && IsOutlineMode(list->active->orderMode) && !IsFlatList() && !IsOffScreen();
}

bool TaskSheet::IsMarkColumn(int32_t column) { return column == 0 && HasMarkColumn(); }

ColumnEntry* TaskSheet::EntryOfColumn(int32_t column)
{
    ColumnSet* set = Columns();
    // With the mark column shown, sheet column 3 is entry 2 of the set; without it, entry 3. Other
    // column methods go through here, so the shift is made in one place for them.
    if (HasMarkColumn()) {
        if (column == 0)
            return &MarkEntry();
        --column;
    }
    if (!set || column < 0 || column >= set->CurrentCount())
        return nullptr;
    return &set->Entry(int16_t(column));
}

int32_t TaskSheet::ColumnCount()
{
    ColumnSet* set = Columns();
    return (set ? set->CurrentCount() : 0) + (HasMarkColumn() ? 1 : 0);
}

int16_t TaskSheet::ColumnFieldId(int32_t column)
{
    const ColumnEntry* entry = EntryOfColumn(column);
    return entry ? entry->fieldId : int16_t(-1);
}

FontEntry* TaskSheet::ColumnTitle(int32_t column, std::string& text)
{
    text.clear();
    const ColumnEntry* entry = EntryOfColumn(column);
    if (!entry || entry->fieldId < 0)
        return SheetFont(true);
    text = ColumnTitleText(*entry, TaskPrototype());
    return SheetFont(true);
}

int16_t TaskSheet::ColumnWidth(int32_t column)
{
    const ColumnEntry* entry = EntryOfColumn(column);
    if (!entry)
        return 0;
    const int16_t pixels = HundredthsToPixels(entry->width, int16_t(GetPixelsPerInch().X()));
    Task* prototype = TaskPrototype();
    if (!prototype || entry->fieldId < 0 || !IsFieldOfKind(*prototype, entry->fieldId))
        return pixels;
    // A column at its field's default width is at least as wide as its title and as the
    // widest value of the field's default format; a width the planner set is kept as set.
    const FieldDescriptor& descriptor = prototype->DescriptorAt(entry->fieldId);
    // The stored width itself is the sign of a default: a planner's width that happens to equal
    // the field's default is widened like a default one.
    if (entry->width != descriptor.columnWidth)
        return pixels;
    return std::max(pixels, DefaultFitWidth(column, descriptor));
}

int16_t TaskSheet::DefaultFitWidth(int32_t column, const FieldDescriptor& descriptor)
{
    // The cell's text stands 3 pixels inside each border.
    constexpr int32_t kTextMargins = 8;
    std::string title;
    FontEntry* titleFont = ColumnTitle(column, title);
    int32_t widest = TextSizeInFont(titleFont, title.c_str()).Width();
    // For example, 10 characters of 7 pixels need 70; with a title 50 pixels wide the column gets
    // 70 + 8 = 78. Text fields are measured by the title alone.
    if (ValueFitsByCharacters(descriptor.type) && descriptor.charWidth > 0) {
        const int32_t digit = TextSizeInFont(SheetFont(false), "0").Width();
        widest = std::max(widest, int32_t(descriptor.charWidth) * digit);
    }
    return int16_t(std::min<int32_t>(widest + kTextMargins, INT16_MAX));
}

bool TaskSheet::SetColumnWidth(int32_t column, int16_t pixels)
{
    ColumnEntry* entry = EntryOfColumn(column);
    if (!entry || IsMarkColumn(column))
        return false;
    // Written into the column set itself and in hundredths of an inch, so the width holds at other
    // resolutions. The settings are then marked as unsaved.
    entry->width = PixelsToHundredths(pixels, int16_t(GetPixelsPerInch().X()));
    GetGeneralSettings().preferencesSaved = 0;
    return true;
}

bool TaskSheet::IsColumnFixed(int32_t column)
{
    const ColumnEntry* entry = EntryOfColumn(column);
    return entry && entry->fixed;
}

int16_t TaskSheet::ColumnAlignment(int32_t, int32_t column)
{
    const ColumnEntry* entry = EntryOfColumn(column);
    return entry ? entry->alignment : int16_t(0);
}

bool TaskSheet::ShowHorizontalGrid()
{
    ColumnSet* set = Columns();
    // Without a column set the grid lines are drawn.
    return !set || set->horizontalGrid;
}

bool TaskSheet::ShowVerticalGrid()
{
    ColumnSet* set = Columns();
    return !set || set->verticalGrid;
}

// ---- Cells -----------------------------------------------------------------------------------

FontEntry* TaskSheet::CellFont(int32_t, int32_t) { return SheetFont(false); }

int16_t TaskSheet::TitleRowHeight()
{
    // Measured once and kept; a negative value asks for a new measurement, which Rebuild forces so
    // that a font change takes effect. A letter 16 pixels high gives a title row of 24.
    if (titleHeight_ < 0) {
        const Dimension m = TextSizeInFont(SheetFont(true), "M");
        titleHeight_ = int16_t(m.Height() * 3 / 2);
    }
    return titleHeight_;
}

// One height serves all rows, so the row number isn't used. Like the title height it lasts until
// Rebuild resets it.
int16_t TaskSheet::RowHeight(int32_t)
{
    if (rowHeight_ < 0) {
        const Dimension m = TextSizeInFont(SheetFont(false), "M");
        rowHeight_ = int16_t(m.Height() * 3 / 2);
    }
    return rowHeight_;
}

std::string TaskSheet::CellText(int32_t row, int32_t column)
{
    const ColumnEntry* entry = EntryOfColumn(column);
    if (!entry || entry->fieldId < 0)
        return {};
    const TaskRow info = RowInfo(row);
    // A column can hold a field that doesn't belong to tasks, and its cells then stay empty, as do
    // those of the blank row.
    if (!info.task || !IsFieldOfKind(*info.task, entry->fieldId))
        return {};
    char text[kFieldTextBuffer] = {};
    // The last argument asks for the summed value of the children on a summary row instead of the
    // task's own.
    info.task->FieldText(entry->fieldId, text, IsSummaryRow(info.project, info.task) ? 1 : 0);
    return text;
}

int16_t TaskSheet::CellIndent(int32_t row, int32_t column)
{
    if (ColumnFieldId(column) != TaskField::TaskName)
        return 0;
    const TaskRow info = RowInfo(row);
    if (!info.task || !IsOutlineMode(info.project->orderMode))
        return 0;
    const int16_t level = info.task->OutlineLevel(info.project->orderMode);
    // Top-level tasks stand at the margin. A task at level 3 is indented (3 - 1) * 10 = 20 pixels
    // on screen.
    if (level <= 1)
        return 0;
    int32_t step = kOutlineIndentPixels;
    // A page sheet shrinks or grows the step with the page scale: at 0.5 the step is 5, and level
    // 3 gets 10 pixels.
    if (IsOffScreen())
        step = int32_t(kOutlineIndentPixels * GetPageSetup().GetScale());
    return int16_t(std::clamp<int32_t>((level - 1) * step, 0, INT16_MAX));
}

BitmapObject* TaskSheet::CellPicture(int32_t row, int32_t column)
{
    if (!IsMarkColumn(column))
        return nullptr;
    const TaskRow info = RowInfo(row);
    // The blank row and tasks without children have no mark, which matches what CellClick will
    // accept as a toggle.
    if (!info.task || !info.task->HasOutlineChildren(info.project->orderMode))
        return nullptr;
    return NodeOf(*info.task, info.project->orderMode)->collapsed ? collapsedMark_.get() : expandedMark_.get();
}

bool TaskSheet::IsCellReadOnly(int32_t row, int32_t column)
{
    if (IsMarkColumn(column))
        return true;
    const int16_t field = ColumnFieldId(column);
    const TaskRow info = RowInfo(row);
    if (!info.project || field < 0)
        return true;
    if (info.overviewLine >= 0)
        return field != TaskField::TaskName;
    // The blank row is judged by the prototype, so a field can be typed into there if a new task
    // would accept it.
    DataRecord* record = info.task ? static_cast<DataRecord*>(info.task) : TaskPrototype();
    if (!record || !IsFieldOfKind(*record, field))
        return true;
    // A summary row shows values gathered from its children, so it can be edited only in fields
    // whose summary rule is 1.
    if (info.task && IsSummaryRow(info.project, info.task) && record->DescriptorAt(field).summaryRule != 1)
        return true;
    return record->IsFieldReadOnly(field);
}

// The limit comes from the prototype and so is the same for each row. A result of 0 means that
// nothing can be typed.
int16_t TaskSheet::TextLimit(int32_t, int32_t column)
{
    if (IsMarkColumn(column))
        return 0;
    const int16_t field = ColumnFieldId(column);
    Task* prototype = TaskPrototype();
    if (!prototype || field < 0 || !IsFieldOfKind(*prototype, field))
        return 0;
    return prototype->FieldTextWidth(field);
}

bool TaskSheet::HasDropList(int32_t row, int32_t column)
{
    const int16_t field = ColumnFieldId(column);
    const TaskRow info = RowInfo(row);
    // The prototype answers for the blank row, so a new task can be started by choosing from a
    // list.
    DataRecord* record = info.task ? static_cast<DataRecord*>(info.task) : TaskPrototype();
    return record && field >= 0 && IsFieldOfKind(*record, field) && record->DescriptorAt(field).choiceHandler;
}

void TaskSheet::FillCellDropList(ListBox& list, int32_t row, int32_t column)
{
    if (!HasDropList(row, column))
        return;
    const TaskRow info = RowInfo(row);
    DataRecord* record = info.task ? static_cast<DataRecord*>(info.task) : TaskPrototype();
    ListBoxFieldChoices choices(list);
    FillChoiceList(*record, ColumnFieldId(column), choices);
}

// ---- The active task -------------------------------------------------------------------------

void TaskSheet::BroadcastChangeCode(int16_t code, int16_t argument) { BroadcastChange(this, code, argument); }

void TaskSheet::SetActiveFromRow(int32_t row, bool broadcast)
{
    ProjectList* list = OpenProjects();
    const TaskRow info = RowInfo(row);
    if (!list || !info.project)
        return;
    // A change of project is announced by one code even if the task changes with it, so listeners
    // rebuild once rather than rebuild and then follow.
    if (info.project != list->active) {
        list->active = info.project;
        if (info.task)
            info.project->activeTask = info.task;
        if (broadcast)
            BroadcastChangeCode(change_codes::kActiveProjectChanged);
        return;
    }
    // A blank row keeps the present active task. The new one is stored before the broadcast,
    // because listeners read it from the project, and an unchanged task sends nothing, which ends
    // the exchange between sheets that follow each other.
    if (info.task && info.task != info.project->activeTask) {
        info.project->activeTask = info.task;
        if (broadcast)
            BroadcastChangeCode(change_codes::kCurrentTaskChanged);
    }
}

void TaskSheet::CurrentRowChanged(int32_t row, int32_t)
{
    ProjectList* list = OpenProjects();
    const TaskRow info = RowInfo(row);
    if (!list || !info.project)
        return;
    if (info.project != list->active) {
        SetActiveFromRow(row, true);
        return;
    }
    // The flag is set while the sheet itself moves the cell to match the active task. Without the
    // check, falling back to row 0 would turn that row's task into the active one.
    if (!followSuppressed_ && info.task && info.task != info.project->activeTask) {
        info.project->activeTask = info.task;
        BroadcastChangeCode(change_codes::kCurrentTaskChanged);
    }
}

void TaskSheet::FollowActiveTask()
{
    ProjectList* list = OpenProjects();
    if (!list || !list->active)
        return;
    Project* project = list->active;
    int32_t row = RowOfTask(project, project->activeTask);
    // The active task may be missing or hidden; the cell then goes to row 0 while the project's
    // active task stays as it is.
    if (row < 0)
        row = 0;
    followSuppressed_ = true;
    (void)SetCurrentCell(row, std::max<int32_t>(CurrentColumn(), 0), true);
    followSuppressed_ = false;
}

void TaskSheet::PlaceAt(int32_t topRow, int32_t leftColumn)
{
    (void)ScrollToTopLeft(std::max<int32_t>(topRow, 0), std::max<int32_t>(leftColumn, 0), false);
    // Scrolling came first, so the current cell is put in the leftmost column that the scroll
    // really reached, which may differ from the one asked for.
    ProjectList* list = OpenProjects();
    int32_t row = 0;
    if (list && list->active && list->active->activeTask)
        row = std::max<int32_t>(RowOfTask(list->active, list->active->activeTask), 0);
    followSuppressed_ = true;
    (void)SetCurrentCell(row, std::max<int32_t>(LeftColumn(), 0), false);
    followSuppressed_ = false;
}

void TaskSheet::Rebuild()
{
    ClearCopyMarquee();
    // The cached rows and heights must go before the repaint, which asks for them again and would
    // otherwise draw the old layout.
    ResetRowCache();
    titleHeight_ = -1;
    rowHeight_ = -1;
    Repaint(*this);
    // The focused sheet leads: the task now at its current row becomes the active one. A sheet
    // without the focus follows the active task instead, so two sheets never pull in opposite
    // directions.
    if (IsActive()) {
        SetActiveFromRow(CurrentRow(), true);
        return;
    }
    FollowActiveTask();
}

void TaskSheet::CommitChange(int16_t code, int16_t argument, Project* edited)
{
    // Schedule columns are repainted only when FinishEdit returns true, and over all rows, as one
    // edit can move the dates of many tasks.
    if (FinishEdit({.sender = this, .code = code, .argument = argument, .edited = edited}))
        RepaintScheduleColumns();
}

void TaskSheet::RepaintScheduleColumns()
{
    Task* prototype = TaskPrototype();
    RefreshColumnsWhere([prototype](int16_t field) {
        return prototype && IsFieldOfKind(*prototype, field) &&
               prototype->DescriptorAt(field).Has(FieldFlag::ScheduleResult);
    });
}

void TaskSheet::RepaintForFilter(bool resource)
{
    // When the filter itself depends on the active task or resource, rows can appear or vanish, so
    // the whole sheet is redrawn. Otherwise only columns of user fields whose own filter depends
    // on it can differ.
    if (resource ? TaskFilterFollowsCurrentResource() : TaskFilterFollowsCurrentTask()) {
        ResetRowCache();
        Repaint(*this);
        return;
    }
    Task* prototype = TaskPrototype();
    RefreshColumnsWhere(
        [prototype, resource](int16_t field) { return prototype && UserFieldFollows(*prototype, field, resource); });
}

// ---- Focus -----------------------------------------------------------------------------------

void TaskSheet::Deactivate() {}

long TaskSheet::FocusChange(const FocusChangeEvt& event)
{
    commandTarget_.FocusChanged(event.gainedFocus());
    return EditSheet::FocusChange(event);
}

// ---- Committing cells ------------------------------------------------------------------------

bool TaskSheet::SetTaskField(Project& project, Task& task, int16_t field, const char* text, bool pasting)
{
    const FieldDescriptor& descriptor = task.DescriptorAt(field);
    // Has to come before the text is stored, while the old value is still in place.
    // NoteFieldEdited follows only if the text was accepted; a nonzero result from SetFieldText
    // means it was refused.
    ScheduleBeforeFieldEdit(project, descriptor);
    if (task.SetFieldText(field, text, pasting ? FieldTextMode::Put : FieldTextMode::Edit) != 0)
        return false;
    NoteFieldEdited(task, descriptor);
    return true;
}

bool TaskSheet::NotifyLimit(const Project& project, int32_t pending)
{
    // True means that the limit is reached and the user has been told. With pending 0, a project
    // one short of the limit still takes a task, and a full one doesn't.
    if (int32_t(project.taskCount) + pending < kMaxTasksPerProject)
        return false;
    ShowErrorArg(task_sheet_strings::kTaskLimit, std::to_string(kMaxTasksPerProject).c_str());
    return true;
}

Task* TaskSheet::NewTaskFromText(Project& project, int16_t field, const char* text, bool pasting)
{
    Task* prototype = TaskPrototype();
    if (!prototype)
        return nullptr;
    const int16_t highest = project.highestTaskNumber;
    const int16_t number = project.NewTaskNumber();
    // The text is tried on the prototype first, so refused text leaves no half-made task in the
    // project and no undo group behind.
    prototype->taskNumber = number;
    if (prototype->SetFieldText(field, text, FieldTextMode::Edit) != 0) {
        // NewTaskNumber has already used up a number; restoring the highest one lets the next new
        // task have it.
        project.highestTaskNumber = highest;
        return nullptr;
    }
    if (NotifyLimit(project)) {
        project.highestTaskNumber = highest;
        return nullptr;
    }
    // No group is opened while pasting, because the paste command already runs inside its own and
    // each new row would otherwise add another.
    UndoManager* opened =
        pasting ? nullptr : OpenCommandGroup(task_sheet_strings::kEditNewTask, change_codes::kTaskDataChanged);
    Task* task = new Task(&project);
    task->taskNumber = number;
    project.AppendTask(task, false);
    // The real task is in the project before its field is set. The text passed its check on the
    // prototype, so it is stored with Put and the result isn't tested.
    ScheduleBeforeFieldEdit(project, task->DescriptorAt(field));
    (void)task->SetFieldText(field, text, FieldTextMode::Put);
    // A new task is always scheduled, whatever its first field.
    project.NoteScheduleChange();
    CloseCommandGroup(opened, true);
    return task;
}

void TaskSheet::RepaintAfterCommit(int32_t row, int16_t field)
{
    // Under a filter the edit may make this row or others pass or fail, so a repaint of the single
    // row wouldn't do.
    if (!TaskFilterIsAllTasks() || field == TaskField::OutlineExclude) {
        Repaint(*this);
        return;
    }
    (void)RefreshCells(row, -1, row, -1, false);
    // A link shows at both of its tasks. Editing predecessors changes the Successors column in
    // other rows; editing successors changes both predecessor columns there, and Successors is
    // refreshed as well.
    const bool predecessors = field == TaskField::Predecessors || field == TaskField::PredecessorNames;
    if (predecessors || field == TaskField::Successors)
        RefreshColumnsWhere([predecessors](int16_t id) {
            return id == TaskField::Successors ||
                   (!predecessors && (id == TaskField::Predecessors || id == TaskField::PredecessorNames));
        });
}

// False means that the text was refused. A read-only cell returns true with nothing stored, so
// leaving it isn't held up.
bool TaskSheet::CommitCell(const char* text, int32_t row, int32_t column)
{
    (void)EditSheet::CommitCell(text, row, column);
    if (IsMarkColumn(column) || IsCellReadOnly(row, column))
        return true;
    const TaskRow info = RowInfo(row);
    if (!info.project)
        return true;
    const int16_t field = ColumnFieldId(column);
    const bool pasting = IsPasting();
    if (info.overviewLine >= 0)
        return true;
    {
        // The inner block ends the scope before CommitChange runs, so listeners see the project
        // that was active before the edit.
        ActiveProjectScope active(info.project);
        if (info.task) {
            info.project->activeTask = info.task;
            if (!SetTaskField(*info.project, *info.task, field, text, pasting))
                return false;
        } else if (!NewTaskFromText(*info.project, field, text, pasting)) {
            return false;
        }
        // Storing a field can add a row, reorder rows or change what the filter passes, so no
        // cached row is kept.
        ResetRowCache();
    }
    if (pasting) {
        // The paste ends in one commit of its own (EndPaste).
        info.project->SetSaved(false);
        return true;
    }
    if (!info.task)
        (void)RefreshCells(row, -1, -1, -1, false);
    DataRecord* record = info.task ? static_cast<DataRecord*>(info.task) : TaskPrototype();
    // The row was looked up before the edit, so a null task here still means that a new one was
    // made, and that is announced as added rows rather than changed data.
    const int16_t code = info.task ? change_codes::kTaskDataChanged : change_codes::kTaskRowsPasted;
    CommitChange(code, int16_t(record ? record->FieldId(field) : field), info.project);
    RepaintAfterCommit(row, field);
    return true;
}

// Changes the field without committing or broadcasting, so a range can be cleared cell by cell;
// the Clear command sends one commit at its end.
void TaskSheet::ClearCell(int32_t row, int32_t column)
{
    if (IsMarkColumn(column) || IsCellReadOnly(row, column))
        return;
    const TaskRow info = RowInfo(row);
    if (!info.task)
        return;
    ClearField(*info.task, ColumnFieldId(column), FieldTextMode::Put);
    info.project->SetSaved(false);
    ResetRowCache();
    info.project->NoteScheduleChange();
}

void TaskSheet::BeginPaste(bool) { BeginPasteErrors(); }

void TaskSheet::EndPaste(bool)
{
    // Cells pasted one at a time were stored without a commit, so the caches are dropped and a
    // single commit covers them here.
    EndPasteErrors();
    ResetRowCache();
    CommitChange(change_codes::kTaskDataChanged);
    Repaint(*this);
}

// ---- Marks -----------------------------------------------------------------------------------

void TaskSheet::MarkTask(Project& project, Task& task) { project.MarkTask(task); }

bool TaskSheet::HasAnyMarkedTask(const Project& project) const
{
    for (const Task* task = project.firstSheet; task; task = task->nextInSheet)
        if (IsMarked(*task))
            return true;
    return false;
}

int32_t TaskSheet::MarkSelectedTasks(const SelectionCopy* selection, bool wholeRowsOnly)
{
    ProjectList* list = OpenProjects();
    if (!list)
        return -1;
    // Marks from an earlier command are removed first, since the next command would otherwise act
    // on those tasks as well.
    list->ClearAllSelections();
    std::unique_ptr<SelectionCopy> own;
    if (!selection) {
        own = GetSelection();
        selection = own.get();
    }
    if (!selection)
        return -1;
    int32_t first = -1;
    const int32_t rows = RowCount();
    for (int16_t r = 0; r < selection->rangeCount; ++r) {
        const CopiedRange& range = selection->ranges[r];
        if (wholeRowsOnly && !range.wholeRows)
            continue;
        // The result is the top row of the first range that qualifies, even if no task in it gets
        // marked, or -1 when none qualifies.
        if (first < 0)
            first = range.rowFrom;
        // A range can reach past the end: with 13 rows, a range ending at 500 stops at row 12. The
        // blank row inside it has no task and is skipped.
        const int32_t to = std::min(range.rowTo, rows - 1);
        for (int32_t row = std::max(range.rowFrom, 0); row <= to; ++row) {
            const TaskRow info = RowInfo(row);
            if (!info.task)
                continue;
            MarkTask(*info.project, *info.task);
            const int16_t summary = IsSummaryRow(info.project, info.task);
            const int16_t mode = info.project->orderMode;
            if (summary == 2) {
                for (Task* t = info.project->firstSheet; t; t = t->nextInSheet)
                    if (TaskPassesFilter(*t))
                        MarkTask(*info.project, *t);
            } else if (IsOutlineMode(mode) && NodeOf(*info.task, mode)->collapsed && !IsFlatList()) {
                // Children hidden under a collapsed task are marked along with it if they pass the
                // filter. From a task at level 2, followers at levels 3, 4, 3 and 2 give three
                // marks, and the walk stops at the last.
                const int16_t level = info.task->OutlineLevel(mode);
                for (Task* t = info.task->NextInOrder(mode); t && t->OutlineLevel(mode) > level;
                     t = t->NextInOrder(mode))
                    if (TaskPassesFilter(*t))
                        MarkTask(*info.project, *t);
            }
        }
    }
    return first;
}

// ---- The outline mark ------------------------------------------------------------------------

void TaskSheet::ToggleOutlineMark(Project& project, Task& task)
{
    const int16_t mode = project.orderMode;
    OutlineNode* node = NodeOf(task, mode);
    // Read before the change, because it selects both the name of the undo group and the new
    // state.
    const bool collapse = !node->collapsed;
    UndoManager* opened = OpenCommandGroup(collapse ? task_sheet_strings::kSummarize : task_sheet_strings::kUnsummarize,
                                           change_codes::kTaskDataChanged);
    const bool changed = project.OutlineOfMode(mode)->SetCollapsed(node, collapse ? 1 : 0);
    // The group is told whether anything changed, so the outcome of SetCollapsed has to be kept
    // until here.
    CloseCommandGroup(opened, changed);
    // Folding changes which tasks have rows, so cached rows and the copy marquee would point at
    // the wrong ones. This sheet ignores its own change record, hence the repaint at the end.
    ResetRowCache();
    ClearCopyMarquee();
    CommitChange(change_codes::kTaskDataChanged, -1, &project);
    Repaint(*this);
}

void TaskSheet::CellClick(int32_t row, int32_t column)
{
    if (!IsMarkColumn(column))
        return;
    const TaskRow info = RowInfo(row);
    if (info.task && info.task->HasOutlineChildren(info.project->orderMode))
        ToggleOutlineMark(*info.project, *info.task);
}

void TaskSheet::CellDoubleClick(int32_t row, int32_t)
{
    constexpr int16_t kSpreadsheetPage = 1;
    // Row -1 is the title row; double clicks on task rows do nothing here.
    if (row == -1)
        GetFrameServices().openViewPreferences(kSpreadsheetPage);
}

// ---- Menus and commands ----------------------------------------------------------------------

namespace {

void EnableItem(win::HMENU bar, uint16_t item, bool enabled)
{
    win::EnableMenuItem(bar, item, win::MF_BYCOMMAND | (enabled ? win::MF_ENABLED : win::MF_GRAYED));
}

}  // namespace

// These commands act on marked tasks, so EditMenuCommand marks the selection before they run. Each
// id that EditMenuInit enables by number is in this set; a new one added there belongs here too.
bool IsMarkedTaskCommand(uint16_t id)
{
    return (id >= 237 && id <= 240) || (id >= 264 && id <= 266) || id == 289 || id == 290 || id == 292 ||
           (id >= 340 && id <= 348) || id == 725 || id == 748;
}

void TaskSheet::EditMenuInit(win::HMENU bar)
{
    // The base class goes first, so that the settings made below are the ones that remain.
    EditSheet::EditMenuInit(bar);
    ProjectList* list = OpenProjects();
    Project* project = list ? list->active : nullptr;
    const int16_t view = ViewType();
    // These four items need an outline order and view 2 or 5; elsewhere they keep the state they
    // already had.
    if ((view == 5 || view == 2) && project && IsOutlineMode(project->orderMode))
        for (uint16_t item : {237, 238, 239, 240})
            EnableItem(bar, item, true);
    if (project) {
        EnableItem(bar, menu_items::InsertBefore, true);
        EnableItem(bar, menu_items::InsertAfter, true);
        if (project->activeTask)
            for (uint16_t item : {264, 265, 266, 342, 341, 292, 343, 344, 345, 346, 347, 348, 748, 289, 290})
                EnableItem(bar, item, true);
    }
    bool clear = false;
    const SelectionBlock& block = Selection();
    // Only the left column of the first range decides. The anchor may lie to the right of the end,
    // so a drag from column 5 back to 2 is judged by column 2.
    if (block.rangeCount > 0) {
        const SelectionRange& range = block.ranges[0];
        const int32_t column = std::min(range.anchorColumn, range.endColumn);
        const int16_t field = ColumnFieldId(column);
        Task* prototype = TaskPrototype();
        clear = !IsMarkColumn(column) && field >= 0 && prototype && IsFieldOfKind(*prototype, field) &&
                !prototype->DescriptorAt(field).Has(FieldFlag::KeepOnClear) && !prototype->IsFieldReadOnly(field);
    }
    EnableItem(bar, menu_items::Clear, clear);
}

bool TaskSheet::EditMenuCommand(const MenuCommandEvt& event)
{
    if (IsMarkedTaskCommand(event.GetItemID())) {
        (void)MarkSelectedTasks(nullptr, false);
        // The marks are only the preparation: nothing here carries out the command, and false
        // reports it as not handled.
        return false;
    }
    return EditSheet::EditMenuCommand(event);
}

bool TaskSheet::Command(int16_t commandId)
{
    ProjectList* list = OpenProjects();
    Project* project = list ? list->active : nullptr;
    // The undo scope is open while the action and the repaint run and closes as the lambda
    // returns, so one command is undone in one step.
    auto grouped = [this](uint16_t nameId, auto&& act) {
        UndoGroupScope group(nameId, change_codes::kTaskDataChanged);
        act();
        Repaint(*this);
        return true;
    };
    switch (commandId) {
    case buttons::Cut:
        if (!CanCut()) {
            Beep(500, 75);
            return false;
        }
        return grouped(task_sheet_strings::kCutTaskData, [this] {
            Cut();
            SetLastCopyCommand(kLastCopyWasCut);
        });
    case buttons::Copy:
        if (!CanCopy()) {
            Beep(500, 75);
            return true;
        }
        return grouped(task_sheet_strings::kCopyTaskData, [this] {
            Copy();
            SetLastCopyCommand(kLastCopyWasCopy);
        });
    case buttons::Paste:
        if (!CanPaste()) {
            Beep(500, 75);
            return true;
        }
        return grouped(task_sheet_strings::kPasteTaskData, [this, list] {
            if (list) {
                // The project and its active task are recorded before Paste runs, while they still
                // hold the values that undo has to restore.
                RecordCellUndo(list->active);
                if (list->active)
                    RecordCellUndo(list->active->activeTask);
            }
            Paste();
            // A paste ends the state left by a cut: from here on the last command counts as a
            // copy.
            SetLastCopyCommand(kLastCopyWasCopy);
            CommitChange(change_codes::kTaskDataChanged);
        });
    case buttons::InsertBefore:
        if (!project)
            return false;
        return grouped(task_sheet_strings::kInsertTaskBefore, [this] { InsertBefore(); });
    case buttons::InsertAfter:
        if (!project)
            return false;
        return grouped(task_sheet_strings::kInsertTaskAfter, [this] { InsertAfter(); });
    case buttons::Delete:
        if (!CanDelete()) {
            Beep(500, 75);
            return true;
        }
        return grouped(task_sheet_strings::kDeleteTask, [this] { Delete(); });
    case 514:
        (void)MarkSelectedTasks(nullptr, false);
        return false;
    case 620:
    case 624:
        (void)MarkSelectedTasks(nullptr, false);
        // Slot 1 stands for the OBS order and slot 0 for the others. The reaction table of the
        // list sheets rebuilds on either code, but this sheet skips its own record and so repaints
        // below.
        if (project)
            CommitChange(change_codes::kDeriveOutlineCodes[project->orderMode == ObsOrder ? 1 : 0], -1, project);
        ClearCopyMarquee();
        Repaint(*this);
        return false;
    case kClearCommandId:
        return grouped(task_sheet_strings::kClear, [this] {
            Clear(nullptr);
            // One commit for the whole selection, inside the undo group, since ClearCell makes
            // none.
            CommitChange(change_codes::kTaskDataChanged);
        });
    default:
        return EditSheet::Command(commandId);
    }
}
