/*
 * Shows the global resource table as rows, in numbered or outline order, and turns typing, row
 * commands and outline clicks into changes of that table. ResourceOfRow maps visible rows to
 * resources through a small cache, so code that changes the table has to call ResetRowCache before
 * it asks for rows or the row count again. Commands on a selection first mark the resources and
 * then work on the marks, including those hidden under collapsed parents. The table's current
 * resource follows the current cell and is broadcast; suppressCurrentEcho_ cuts that link while
 * the sheet places the cell itself. Changes end in CommitChange, and Notify skips messages the
 * sheet sent.
 */
#include "lists/resource_list_sheet.h"

#include <algorithm>
#include <vector>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/focus_stack.h"
#include "core/private_heaps.h"
#include "core/res_message.h"
#include "core/undo_group_scope.h"
#include "core/undo_manager.h"
#include "filters/services/filter_services.h"
#include "frame/command_ids.h"
#include "grid/default_column_sets.h"
#include "lists/list_strings.h"
#include "model/field_text.h"
#include "model/services/model_services.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "model/undo_store.h"
#include "platform/classlib/bitmap.h"
#include "platform/user/menus.h"
#include "platform/user/message_box.h"
#include "report/services/page_setup_services.h"
#include "resource/assignment.h"
#include "resource/resource.h"
#include "resource/resource_fields.h"
#include "resource/resource_table.h"
#include "resource/task_assignments.h"

namespace strings = resource_list_strings;
namespace codes = change_codes;
namespace items = menu_items;

namespace {

constexpr uint16_t kExpandedMarkBitmap = 670;
constexpr uint16_t kCollapsedMarkBitmap = 671;
constexpr int16_t kMarkPixels = 9;

ResourceTable* Table() { return ResourceTable::Global(); }

Resource* ResourcePrototype() { return GetResourcePrototypes().templateRecord; }

// Moving the current cell is no edit: the table's current resource follows without undo, so
// that it neither joins the last command's group nor empties the redo stack.
void SetCurrentWithoutUndo(ResourceTable& table, Resource* resource)
{
    UndoManager* manager = UndoManager::Instance();
    // A manager that was already suspended by a caller must still be suspended on return, so
    // Resume is called only when this function did the suspending.
    const bool suspended = manager && manager->IsSuspended();
    if (manager)
        manager->Suspend();
    table.SetCurrentResource(resource);
    if (manager && !suspended)
        manager->Resume();
}

bool HasOutlineChildren(const Resource& resource) { return OutlineList::HasChildren(&resource.rbs); }

// The collapsed flag alone is not enough: a resource that has lost its children may still carry
// it, yet hides nothing.
bool IsCollapsedParent(const Resource& resource) { return resource.rbs.collapsed && HasOutlineChildren(resource); }

// Calls visit for every task of every open project.
template <class Visit>
void ForEachOpenTask(Visit visit)
{
    // The next links are read after visit returns, so a visitor may change a task's assignments
    // but must not free the task or its project.
    if (ProjectList* projects = OpenProjects())
        for (Project* project = projects->first; project; project = project->next)
            for (Task* task = project->firstSheet; task; task = task->nextInSheet)
                visit(*project, *task);
}

bool HasAnyAssignment(const Resource& resource)
{
    bool found = false;
    // The walk runs on to the last task, but once a match is found the short circuit spares the
    // lookup for the remaining ones.
    ForEachOpenTask([&](Project&, Task& task) { found = found || AssignmentList(task).HasResource(&resource); });
    return found;
}

// A new resource with the source's field values, texts and calendar (its own Res# and Res ID
// are the caller's and the constructor's); null when memory is out.
Resource* DuplicateResource(Resource& source)
{
    auto* copy = new Resource();
    if (!copy)
        return nullptr;
    char text[kFieldTextBuffer];
    for (int16_t field = 0; field < source.BuiltInFieldCount(); ++field) {
        // The number and ID must stay the copy's own, and read-only fields cannot be set through
        // their text, so these are left out of the copying.
        if (field == ResourceField::ResNumber || field == ResourceField::ResId || source.IsFieldReadOnly(field))
            continue;
        source.FieldText(field, text, 0);
        // The copy is in no table yet: its insertion is what undo records.
        (void)copy->SetFieldText(field, text, FieldTextMode::Undo);
    }
    // The calendar is copied directly in addition to the texts, and the marks are cleared so that
    // a selection mark on the source cannot make a later marked command take in the copy.
    copy->calendar = source.calendar;
    copy->marks = 0;
    return copy;
}

}  // namespace

ResourceListSheet::ResourceListSheet(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar,
                                     DrawSurface* pageSurface)
    : ListSheet(parent, ownerNode, editBar, sheet_kinds::ResourceList, pageSurface, &Remembered())
{
    const Dimension size(kMarkPixels, kMarkPixels);
    // The two marks are made before Initialize, so that CellPicture has them as soon as the sheet
    // can be asked to draw.
    expandedMark_ = std::make_unique<BitmapObject>(Bitmap(kExpandedMarkBitmap), Point(-1, -1), size);
    collapsedMark_ = std::make_unique<BitmapObject>(Bitmap(kCollapsedMarkBitmap), Point(-1, -1), size);
    Initialize();
    if (ResourceTable* table = Table(); table && !IsOffScreen()) {
        const int32_t row = table->RowOf(table->CurrentResource());
        // A current resource on row 0, or one with no row, leaves the cell where Initialize put
        // it. Sheets on a page skip this altogether.
        if (row > 0)
            (void)SetCurrentCell(row, 0, false);
    }
}

ResourceListSheet::~ResourceListSheet() { Shutdown(); }

RememberedSheetPosition& ResourceListSheet::Remembered()
{
    static RememberedSheetPosition position;
    return position;
}

ColumnEntry& ResourceListSheet::OutlineEntry()
{
    // One entry serves the sheets of this kind and is set up at the first call. Since a reference
    // is handed out, a change made through it, such as another width, lasts for later callers.
    static ColumnEntry entry = [] {
        ColumnEntry outline;
        outline.fieldId = -1;
        outline.width = 20;
        outline.fixed = 1;
        outline.alignment = 0;
        return outline;
    }();
    return entry;
}

ColumnSet* ResourceListSheet::Columns() const { return GetResourceListColumns(); }
DataRecord* ResourceListSheet::Prototype() const { return ResourcePrototype(); }
DataRecord* ResourceListSheet::RecordOfRow(int32_t row) { return ResourceOfRow(row); }
int16_t ResourceListSheet::ChangeCode() const { return codes::kResourceDataChanged; }
int16_t ResourceListSheet::FocusCode() const { return codes::kResourceListActive; }

bool ResourceListSheet::InOutlineOrder() const
{
    const ResourceTable* table = Table();
    return table && table->Order() == 1;
}

// A page has no outline column even in outline order, since its marks are there to be clicked. The
// indent of the names still shows the levels, because CellIndent does not depend on this column.
bool ResourceListSheet::HasOutlineColumn() { return InOutlineOrder() && !IsOffScreen(); }

void ResourceListSheet::ResetRowCache()
{
    // Both the row lookup and the row count are dropped, because an insertion, a removal or a
    // collapse changes them together. A resource pointer kept past a removal would dangle.
    cachedRow_ = -1;
    cachedResource_ = nullptr;
    rowCount_ = -1;
}

Resource* ResourceListSheet::ResourceOfRow(int32_t row)
{
    ResourceTable* table = Table();
    if (!table || row < 0)
        return nullptr;
    // An empty cache has row -1, which cannot match here because negative rows have already been
    // sent back.
    if (row == cachedRow_)
        return cachedResource_;
    // The cached pair serves as a starting point only for rows at or below it. After row 10, row
    // 11 is searched from row 10, while row 9 is searched without a hint. Drawing from top to
    // bottom thus avoids counting from the first resource for each row.
    const bool hint = cachedRow_ >= 0 && cachedResource_ && row >= cachedRow_;
    Resource* resource =
        table->NthVisible(row, table->Order(), false, false, hint ? cachedRow_ : -1, hint ? cachedResource_ : nullptr);
    // A row without a resource, such as the empty last one, is not cached, so the earlier pair
    // stays usable as a hint.
    if (resource) {
        cachedRow_ = row;
        cachedResource_ = resource;
    }
    return resource;
}

// ---- Grid hooks ------------------------------------------------------------------------------

int32_t ResourceListSheet::RowCount()
{
    // The count is negative until it is asked for, then kept until ResetRowCache. On screen it
    // includes the empty row for typing a new resource: 12 visible resources give 13.
    if (rowCount_ < 0) {
        const ResourceTable* table = Table();
        rowCount_ = (table ? table->RowCount() : 0) + (IsOffScreen() ? 0 : 1);
    }
    return rowCount_;
}

std::string ResourceListSheet::CellText(int32_t row, int32_t column)
{
    const int16_t field = ColumnFieldId(column);
    // The column is tested first, so the outline column and columns without a field need no row
    // lookup.
    Resource* resource = IsLeadingColumn(column) || field < 0 ? nullptr : ResourceOfRow(row);
    if (!resource || !IsFieldOfKind(*resource, field))
        return {};
    char text[kFieldTextBuffer] = {};
    // The last argument is 1 for a collapsed parent in outline order and 0 otherwise, so a row
    // that stands for hidden children can have its text formed differently from an ordinary row.
    resource->FieldText(field, text, InOutlineOrder() && IsCollapsedParent(*resource) ? 1 : 0);
    return text;
}

BitmapObject* ResourceListSheet::CellPicture(int32_t row, int32_t column)
{
    if (!IsLeadingColumn(column))
        return nullptr;
    const Resource* resource = ResourceOfRow(row);
    // A resource without children has nothing to expand, so its outline cell stays empty;
    // CellClick uses the same test and ignores clicks there.
    if (!resource || !HasOutlineChildren(*resource))
        return nullptr;
    return resource->rbs.collapsed ? collapsedMark_.get() : expandedMark_.get();
}

void ResourceListSheet::CurrentRowChanged(int32_t row, int32_t)
{
    // While the flag is set the sheet is only placing its cell to match the table, and following
    // that movement would set the current resource again and announce it to the other views.
    if (row < 0 || suppressCurrentEcho_)
        return;
    ResourceTable* table = Table();
    Resource* resource = ResourceOfRow(row);
    // The empty row has no resource and leaves the current one in place, where SelectRowResource
    // would clear it. An unchanged resource is not announced either.
    if (!table || !resource || resource == table->CurrentResource())
        return;
    SetCurrentWithoutUndo(*table, resource);
    BroadcastChange(this, codes::kCurrentResourceChanged, -1);
}

void ResourceListSheet::SelectRowResource(int32_t row, bool broadcast)
{
    ResourceTable* table = Table();
    if (!table || row < 0)
        return;
    Resource* resource = ResourceOfRow(row);
    const bool changed = resource != table->CurrentResource();
    // The resource may be null here: choosing the row below the last resource leaves the table
    // without a current one.
    SetCurrentWithoutUndo(*table, resource);
    // A null selection is announced even if there was no current resource before, so other views
    // learn of it in either case.
    if (broadcast && (changed || !resource))
        BroadcastChange(this, codes::kCurrentResourceChanged, -1);
}

void ResourceListSheet::CellClick(int32_t row, int32_t column)
{
    ResourceTable* table = Table();
    Resource* resource = IsLeadingColumn(column) ? ResourceOfRow(row) : nullptr;
    if (!table || !resource || !HasOutlineChildren(*resource))
        return;
    // The click toggles the state, and the direction is fixed before the change because the undo
    // group's name depends on it.
    const bool collapse = !resource->rbs.collapsed;
    {
        UndoGroupScope group(collapse ? undo_group_names::kSummarizeResource : undo_group_names::kUnsummarizeResource,
                             codes::kResourceDataChanged);
        (void)table->Outline().SetCollapsed(&resource->rbs, collapse ? 1 : 0);
    }
    // Collapsing or expanding shifts the rows below, so a copy marquee would frame the wrong ones.
    // Changed then drops the row cache for the same reason.
    ClearCopyMarquee();
    table->SetSaved(false);
    Changed(codes::kResourceDataChanged);
}

int16_t ResourceListSheet::CellIndent(int32_t row, int32_t column)
{
    if (!InOutlineOrder() || ColumnFieldId(column) != ResourceField::ResourceName)
        return 0;
    const Resource* resource = ResourceOfRow(row);
    // Levels count from 1, and top-level resources are not indented.
    if (!resource || resource->rbs.level <= 1)
        return 0;
    int32_t step = kOutlineIndentPixels;
    // On a page the step follows the print scale and is cut to whole pixels before it is
    // multiplied, so the levels stay evenly spaced.
    if (IsOffScreen())
        step = int32_t(kOutlineIndentPixels * GetPageSetup().GetScale());
    // Level 3 gives two steps. The product is worked out in 32 bits and limited, so a very deep
    // outline cannot turn negative in the 16-bit result.
    return int16_t(std::clamp<int32_t>((resource->rbs.level - 1) * step, 0, INT16_MAX));
}

bool ResourceListSheet::IsCellReadOnly(int32_t row, int32_t column)
{
    if (IsLeadingColumn(column))
        return true;
    const int16_t field = ColumnFieldId(column);
    // The base class supplies the record for the cell, and a null one makes the cell read-only.
    DataRecord* record = RecordForCell(row);
    if (field < 0 || !record || !IsFieldOfKind(*record, field))
        return true;
    return record->IsFieldReadOnly(field);
}

// ---- Commits ---------------------------------------------------------------------------------

Resource* ResourceListSheet::NewNumberedResource()
{
    ResourceTable* table = Table();
    if (!table)
        return nullptr;
    // The low-memory chain warns when it gives the reserve up; once it has, the refusal says so.
    const bool reserveGone = MemoryReserveGivenUp();
    auto* resource = new Resource();
    // The state read before the allocation is the one tested, because the allocation itself may
    // have used up the reserve. In that case the low-memory chain has already warned, and a second
    // message here would repeat it.
    if (!resource) {
        if (reserveGone)
            ShowOutOfMemory();
        return nullptr;
    }
    // The number comes from the table, but the resource is not in it yet: the caller must insert
    // it or free it.
    resource->number = table->AssignNextNumber();
    return resource;
}

bool ResourceListSheet::CommitExistingResource(Resource& resource, int16_t field, const char* text, bool pasting)
{
    // The question comes before the first edit of a Res ID, and agreeing turns it off for this
    // sheet. After a refusal it stays on, nothing is changed, and the next attempt asks again.
    if (field == ResourceField::ResId && resIdWarning_) {
        if (AskQuestion(strings::kResIdQuestion, win::MB_OKCANCEL) != win::IDOK)
            return false;
        resIdWarning_ = false;
    }
    // Text that is refused leaves the table's saved state alone, because the steps below run only
    // for an accepted edit.
    if (resource.SetFieldText(field, text, pasting ? FieldTextMode::Put : FieldTextMode::Edit) != 0)
        return false;
    Table()->SetSaved(false);
    Table()->NoteResourceChanged(resource);
    return true;
}

bool ResourceListSheet::CommitNewResource(int16_t field, const char* text, bool pasting)
{
    ResourceTable* table = Table();
    Resource* prototype = ResourcePrototype();
    if (!table || !prototype)
        return false;
    // The prototype keeps what was tried on it before, so the field is reset first and the new
    // text is judged from a clean start.
    ResetField(*prototype, field);
    // Trying the text on the prototype means a refused entry uses up no number and opens no undo
    // group.
    if (prototype->SetFieldText(field, text, FieldTextMode::Edit) != 0)
        return false;
    UndoManager* opened = pasting ? nullptr : OpenCommandGroup(strings::kEditNew, codes::kResourceDataChanged);
    Resource* resource = NewNumberedResource();
    if (!resource || !table->Append(resource)) {
        // A resource the table does not take is freed, and the command leaves no undo step.
        delete resource;
        // The group may not have started recording yet. A group still waiting is dropped, and one
        // already begun is discarded; without this the failed entry would appear in the undo list.
        if (opened && opened->GroupWaiting())
            opened->DropWaitingGroup();
        else if (opened)
            opened->DiscardGroup();
        return false;
    }
    (void)resource->SetFieldText(field, text, FieldTextMode::Put);
    table->SetSaved(false);
    CloseCommandGroup(opened, true);
    return true;
}

bool ResourceListSheet::CommitCell(const char* text, int32_t row, int32_t column)
{
    (void)EditSheet::CommitCell(text, row, column);
    // The table is tested here because CommitExistingResource uses Table() without a test of its
    // own. Cells that cannot be edited report success, since false stands for refused text.
    if (IsLeadingColumn(column) || IsCellReadOnly(row, column) || !Table())
        return true;
    const int16_t field = ColumnFieldId(column);
    const bool pasting = IsPasting();
    int16_t code = codes::kResourceDataChanged;
    if (Resource* resource = ResourceOfRow(row)) {
        if (!CommitExistingResource(*resource, field, text, pasting))
            return false;
    } else {
        if (!CommitNewResource(field, text, pasting))
            return false;
        code = codes::kResourcesInserted;
    }
    // This happens during a paste as well, because the next pasted cell looks up its row at once
    // and must find a resource that this cell has just created.
    ResetRowCache();
    if (!pasting) {
        // The new resource fills the former empty row, so the row below has to be drawn as the new
        // empty one.
        if (code == codes::kResourcesInserted)
            RepaintRow(row + 1);
        CommitChange(code);
        RepaintRow(row);
    }
    return true;
}

// ---- Commands --------------------------------------------------------------------------------

void ResourceListSheet::Changed(int16_t code)
{
    // The cache is dropped before the commit, since views reacting to the change, and the repaint
    // after it, may ask this sheet for rows.
    ResetRowCache();
    CommitChange(code);
    RepaintAll();
}

bool ResourceListSheet::Command(int16_t commandId)
{
    auto grouped = [this](uint16_t nameId, auto&& act) {
        {
            // The inner braces close the group as soon as the action is done, so Changed commits
            // after the undo step is complete.
            UndoGroupScope group(nameId, codes::kResourceDataChanged);
            act();
        }
        Changed(codes::kResourceDataChanged);
        return true;
    };
    bool done = false;
    if (RunClipboardCommand(commandId, {strings::kCutData, strings::kCopyData, strings::kPasteData}, done)) {
        // Even a clipboard command that reports failure may have altered some rows, so the cache
        // is dropped whatever the result.
        ResetRowCache();
        return done;
    }
    switch (commandId) {
    case buttons::InsertBefore:
        return grouped(strings::kInsertBefore, [this] { InsertBefore(); });
    case buttons::InsertAfter:
        // InsertAfter opens its own undo group and does its own commit and repaint, which is why
        // it is not wrapped like InsertBefore.
        InsertAfter();
        return true;
    case buttons::Delete:
        if (!CanDelete()) {
            Refuse();
            return false;
        }
        return grouped(strings::kDelete, [this] {
            Delete();
            // The highest number is worked out again within the delete's undo group, also when
            // Delete has backed out without removing a resource.
            if (ResourceTable* table = Table())
                table->RecomputeHighestNumber();
        });
    case buttons::Indent:
    case buttons::Undent:
        // In numbered order the command counts as handled and does nothing; in outline order a
        // selection that cannot be indented or undented is refused.
        if (!InOutlineOrder())
            return true;
        if (!IndentSelection(commandId == buttons::Indent)) {
            Refuse();
            return false;
        }
        return true;
    case int16_t(kClearCommandId):
        return grouped(strings::kClearData, [this] { Clear(nullptr); });
    default:
        return EditSheet::Command(commandId);
    }
}

void ResourceListSheet::EditMenuInit(win::HMENU bar)
{
    EditSheet::EditMenuInit(bar);
    auto enable = [bar](uint16_t item, bool on) {
        win::EnableMenuItem(bar, item, win::MF_BYCOMMAND | (on ? win::MF_ENABLED : win::MF_GRAYED));
    };
    enable(items::InsertBefore, true);
    enable(items::InsertAfter, true);
    const bool outline = InOutlineOrder();
    for (uint16_t item : {items::Indent, items::Undent, items::Summarize, items::Unsummarize})
        enable(item, outline);
    bool clearable = false;
    if (Selection().rangeCount > 0) {
        const SelectionRange& range = Selection().ranges[0];
        // A range dragged from right to left has its anchor at the greater column, so the smaller
        // of the two is the left edge. Clear is judged by that column of the first range: anchor 5
        // and end 2 test column 2.
        const int32_t column = std::min(range.anchorColumn, range.endColumn);
        const int16_t field = ColumnFieldId(column);
        Resource* prototype = ResourcePrototype();
        clearable = !IsLeadingColumn(column) && field >= 0 && prototype && IsFieldOfKind(*prototype, field) &&
                    !prototype->DescriptorAt(field).Has(FieldFlag::KeepOnClear) && !prototype->IsFieldReadOnly(field);
    }
    enable(items::Clear, clearable);
}

bool ResourceListSheet::IndentSelection(bool indent)
{
    ResourceTable* table = Table();
    if (!table || !InOutlineOrder())
        return false;
    (void)MarkSelectedResources(false);
    const bool changed = table->IndentMarked(indent);
    // The marks are scratch data on the resources themselves. They are cleared whether or not
    // anything changed, so the next marked command starts without them.
    table->ClearMarks();
    if (changed) {
        table->SetSaved(false);
        Changed(codes::kResourceDataChanged);
    }
    return changed;
}

bool ResourceListSheet::SummarizeSelection(bool collapse)
{
    ResourceTable* table = Table();
    if (!table || !InOutlineOrder())
        return false;
    (void)MarkSelectedResources(false);
    // The selection is marked, hidden children included, and the table reports whether any state
    // changed. Collapsing what is already collapsed therefore commits nothing.
    const bool changed = table->SummarizeMarked(collapse);
    table->ClearMarks();
    if (changed) {
        table->SetSaved(false);
        Changed(codes::kResourceDataChanged);
    }
    return changed;
}

bool ResourceListSheet::EditMenuCommand(const MenuCommandEvt& event)
{
    switch (event.GetItemID()) {
    case items::Indent:
    case items::Undent:
        (void)IndentSelection(event.GetItemID() == items::Indent);
        return true;
    case items::Summarize:
    case items::Unsummarize:
        (void)SummarizeSelection(event.GetItemID() == items::Summarize);
        return true;
    case items::SummarizeTasks:
        // The marks are left in place and false is returned, unlike the cases above, which clear
        // their marks and return true.
        if (InOutlineOrder())
            (void)MarkSelectedResources(false);
        return false;
    default:
        return EditSheet::EditMenuCommand(event);
    }
}

int32_t ResourceListSheet::MarkSelectedResources(bool wholeRowsOnly)
{
    ResourceTable* table = Table();
    if (!table)
        return -1;
    table->ClearMarks();
    const std::unique_ptr<SelectionCopy> selection = GetSelection();
    if (!selection)
        return -1;
    const bool outline = InOutlineOrder();
    const FilterServices& filters = GetFilterServices();
    Filter* filter = filters.currentResourceFilter();
    int32_t first = -1;
    for (int16_t i = 0; i < selection->rangeCount; ++i) {
        const CopiedRange& range = selection->ranges[size_t(i)];
        // Ranges that are not whole rows are skipped for Delete, so a block of cells does not
        // remove its resources. If no range qualifies, the result stays -1.
        if (wholeRowsOnly && !range.wholeRows)
            continue;
        if (first < 0)
            first = range.rowFrom;
        for (int32_t row = std::max(range.rowFrom, 0); row <= range.rowTo; ++row) {
            Resource* resource = ResourceOfRow(row);
            // Rows without a resource come after the last one, so the rest of this range can be
            // skipped; later ranges are still visited.
            if (!resource)
                break;
            resource->marks = uint8_t(resource->marks | 1);
            // A collapsed parent stands for its hidden subtree, which has no rows of its own.
            // Selecting one with 3 hidden resources below it marks 4, unless the filter excludes
            // some of them.
            if (!outline || !IsCollapsedParent(*resource))
                continue;
            const OutlineNode* end = OutlineList::NodeAfterSubtree(&resource->rbs);
            for (OutlineNode* node = resource->rbs.next; node && node != end; node = node->next) {
                Resource* hidden = Resource::OfNode(node);
                // A hidden resource that the current filter leaves out is not marked, so a command
                // does not touch resources the user could not see by expanding the parent.
                if (!filter || filters.matches(filter, hidden))
                    hidden->marks = uint8_t(hidden->marks | 1);
            }
        }
    }
    return first;
}

// ---- Rows ------------------------------------------------------------------------------------

void ResourceListSheet::InsertBefore()
{
    ResourceTable* table = Table();
    if (!table)
        return;
    // On the empty row the anchor is null, and the table gets the new resource without one to
    // place it before.
    Resource* anchor = ResourceOfRow(CurrentRow());
    Resource* resource = NewNumberedResource();
    if (!resource)
        return;
    (void)table->InsertBefore(anchor, resource);
    table->SetSaved(false);
    ResetRowCache();
    ClearCopyMarquee();
    CommitChange(codes::kResourcesInserted);
}

void ResourceListSheet::InsertAfter()
{
    ResourceTable* table = Table();
    Resource* anchor = ResourceOfRow(CurrentRow());
    if (!table || !anchor) {
        Refuse();
        return;
    }
    {
        UndoGroupScope group(strings::kInsertAfter, codes::kResourceDataChanged);
        Resource* resource = NewNumberedResource();
        if (!resource)
            return;
        (void)table->InsertAfter(anchor, resource);
        table->SetSaved(false);
    }
    ResetRowCache();
    ClearCopyMarquee();
    // The row is taken from the table's current resource after the insertion, once the cache has
    // been dropped, so it fits the new order.
    const int32_t row = table->RowOf(table->CurrentResource());
    // The cell is moved to match the table, so the echo is suppressed; otherwise CurrentRowChanged
    // would broadcast a change of its own before the insertion is committed.
    suppressCurrentEcho_ = true;
    (void)SetCurrentCell(row, CurrentColumn(), true);
    suppressCurrentEcho_ = false;
    CommitChange(codes::kResourcesInserted);
    RepaintAll();
}

void ResourceListSheet::Delete()
{
    ResourceTable* table = Table();
    if (!table)
        return;
    const int32_t firstRow = MarkSelectedResources(true);
    if (firstRow < 0)
        return;
    // The resource above the selection is remembered because row numbers do not survive the
    // removal, while this one is not part of the selected block's first row and can be found again
    // by RowOf.
    Resource* before = firstRow > 0 ? ResourceOfRow(firstRow - 1) : nullptr;
    std::vector<Resource*> marked;
    for (Resource* r = table->First(); r; r = r->Next(table->Order()))
        if (r->IsMarked())
            marked.push_back(r);
    // In outline order a second walk over the list adds marked resources that the first walk did
    // not deliver. The search in the vector keeps a resource from being entered, and so removed,
    // twice.
    if (table->Order() == 1)
        for (Resource* r = table->FirstInList(); r; r = r->NextInList())
            if (r->IsMarked() && std::find(marked.begin(), marked.end(), r) == marked.end())
                marked.push_back(r);
    // The marks have served once the vector is filled, and are cleared before the question so that
    // a refusal leaves none behind.
    table->ClearMarks();
    if (marked.empty())
        return;
    // The user is asked once for the whole selection, and only if at least one resource in it is
    // assigned to a task of an open project.
    const bool assigned = std::any_of(marked.begin(), marked.end(), [](Resource* r) { return HasAnyAssignment(*r); });
    if (assigned && AskQuestion(strings::kDeleteWithAssignments, win::MB_YESNO) != win::IDYES)
        return;
    ForgetCopiedRegionIfSelected();
    bool kept = false;
    bool removed = false;
    for (Resource* resource : marked) {
        bool onSubproject = false;
        ForEachOpenTask([&](Project& project, Task& task) {
            AssignmentList assignments(task);
            if (!assignments.HasResource(resource))
                return;
            // An assignment on a subproject task is not removed here, and it keeps its resource in
            // the table. The error below reports this once, however many resources are kept.
            if (task.Is(TaskOption::Subproject)) {
                onSubproject = true;
                return;
            }
            assignments.RemoveResource(resource);
            project.SetSaved(false);
            project.NoteScheduleChange();
        });
        if (onSubproject) {
            kept = true;
            continue;
        }
        // The current resource is let go before it is removed, so the table does not point to one
        // it no longer holds. The call is made without suspending undo, since here it is part of
        // the delete.
        if (table->CurrentResource() == resource)
            table->SetCurrentResource(nullptr);
        table->Remove(resource);
        table->SetSaved(false);
        removed = true;
    }
    if (kept)
        ShowError(strings::kSubprojectResourcesKept);
    if (!removed)
        return;
    ResetRowCache();
    ClearCopyMarquee();
    // The cell goes to the row after the remembered resource: if that one is on row 2, the cell
    // goes to row 3, which now holds what followed the block or is the empty row. A block that
    // began at row 0 leads back to row 0.
    const int32_t row = before ? table->RowOf(before) + 1 : 0;
    SelectRowResource(row, false);
    (void)SelectRange(0, row, row, CurrentColumn(), CurrentColumn(), false);
    suppressCurrentEcho_ = true;
    (void)SetCurrentCell(row, CurrentColumn(), true);
    suppressCurrentEcho_ = false;
    CommitChange(codes::kResourcesDeleted);
}

void ResourceListSheet::MoveRows(const CopiedRange& range)
{
    ResourceTable* table = Table();
    if (!table)
        return;
    Resource* target = ResourceOfRow(CurrentRow());
    std::vector<Resource*> block;
    for (int32_t row = range.rowFrom; row <= range.rowTo; ++row)
        if (Resource* resource = ResourceOfRow(row))
            block.push_back(resource);
    // With nothing to move the function must stop here, because the outline branch takes the first
    // and last entries of the block.
    if (block.empty())
        return;
    if (table->Order() == 0) {
        for (Resource* resource : block)
            table->Move(target, resource);
    } else {
        ResourceOutline& outline = table->Outline();
        OutlineNode* first = &block.front()->rbs;
        // The last row may be a parent with hidden children, so the cut reaches to the end of its
        // subtree. The nodes from first to last then move as one piece and no child is left
        // behind.
        OutlineNode* last = OutlineList::LastOfSubtree(&block.back()->rbs);
        outline.CutBlock(first, last, true, true);
        outline.InsertBefore(target ? &target->rbs : nullptr, first, true);
    }
    table->SetSaved(false);
    ResetRowCache();
    int32_t current = CurrentRow();
    const int32_t size = int32_t(block.size());
    // A block moved down leaves a gap above the target. Moving rows 2 and 3 before row 6 puts the
    // block at 6 - 2 = row 4, while a target above the block keeps its row number.
    if (current > range.rowTo)
        current -= size;
    SelectRowResource(current, true);
    const int32_t row = table->RowOf(table->CurrentResource());
    suppressCurrentEcho_ = true;
    (void)SetCurrentCell(row, CurrentColumn(), false);
    (void)SelectRange(0x0001, row, row + size - 1, 0, ColumnCount() - 1, true);
    suppressCurrentEcho_ = false;
}

void ResourceListSheet::CopyRows(const CopiedRange& range)
{
    ResourceTable* table = Table();
    if (!table)
        return;
    Resource* target = ResourceOfRow(CurrentRow());
    // The sources are gathered before the first insertion, since inserting copies shifts rows and
    // outdates the row cache.
    std::vector<Resource*> sources;
    for (int32_t row = range.rowFrom; row <= range.rowTo; ++row)
        if (Resource* resource = ResourceOfRow(row))
            sources.push_back(resource);
    int32_t copies = 0;
    for (Resource* source : sources) {
        const bool reserveGone = MemoryReserveGivenUp();
        Resource* copy = DuplicateResource(*source);
        if (!copy) {
            if (reserveGone)
                ShowOutOfMemory();
            // When memory runs out the copying stops, but the copies already inserted stay and are
            // selected and committed below.
            break;
        }
        // Each copy goes directly before the same target and so after the copies before it, which
        // keeps the source order. Three copies at row 5 end up on rows 5, 6 and 7.
        copy->number = table->AssignNextNumber();
        (void)table->InsertBefore(target, copy);
        ++copies;
    }
    if (copies == 0)
        return;
    table->SetSaved(false);
    ResetRowCache();
    const int32_t row = CurrentRow();
    suppressCurrentEcho_ = true;
    (void)SelectRange(0x0001, row, row + copies - 1, 0, ColumnCount() - 1, true);
    suppressCurrentEcho_ = false;
    // The resource is set here without a broadcast because the selection ran with the echo
    // suppressed; the commit below announces the insertion.
    SelectRowResource(row, false);
    CommitChange(codes::kResourcesInserted);
}

void ResourceListSheet::ClearCell(int32_t row, int32_t column)
{
    Resource* resource = IsLeadingColumn(column) ? nullptr : ResourceOfRow(row);
    const int16_t field = ColumnFieldId(column);
    if (!resource || field < 0 || !IsFieldOfKind(*resource, field))
        return;
    ClearField(*resource, field, FieldTextMode::Put);
    ResetRowCache();
    Table()->SetSaved(false);
}

// ---- The view --------------------------------------------------------------------------------

void ResourceListSheet::ShowView()
{
    (void)ScrollToTopLeft(Remembered().topRow, Remembered().leftColumn, true);
    ResourceTable* table = Table();
    // A current resource without a visible row, or none at all, puts the cell on row 0. Because
    // the echo is suppressed, this does not change the table's current resource.
    const int32_t row = table ? std::max<int32_t>(table->RowOf(table->CurrentResource()), 0) : 0;
    suppressCurrentEcho_ = true;
    (void)SetCurrentCell(row, Remembered().leftColumn, true);
    suppressCurrentEcho_ = false;
    Show();
}

void ResourceListSheet::GoToResource(Resource* resource)
{
    ResourceTable* table = Table();
    if (!table || !resource)
        return;
    // A resource without a visible row leaves the cell where it is. The echo is not suppressed
    // here, so going to a resource also makes it the current one and tells the other views.
    const int32_t row = table->RowOf(resource);
    if (row < 0)
        return;
    (void)SetCurrentCell(row, std::max<int32_t>(CurrentColumn(), 0), true);
}

void ResourceListSheet::Notify(const ChangeRecord& record)
{
    if (IsClosing())
        return;
    EditSheet::Notify(record);
    const int16_t code = record.code;
    const bool own = record.sender == this;
    // 37 has no name yet.
    if (IsOneOf(code, {codes::kAllDataChanged,
                       codes::kActiveProjectChanged,
                       codes::kProjectAdded,
                       codes::kProjectClosed,
                       codes::kResourcesInserted,
                       codes::kResourceDataChanged,
                       codes::kResourcesDeleted,
                       codes::kResourceNumbersChanged,
                       codes::kResourceOrderChanged,
                       codes::kCalendarsChanged,
                       codes::kAssignmentsChanged,
                       37,
                       codes::kGlobalPreferencesChanged,
                       codes::kViewsRefresh,
                       codes::kPrinterSetup,
                       codes::kResourceFilterChanged,
                       codes::kDeriveOutlineCodes[2],
                       codes::kDeriveCodeCodes[2],
                       codes::kPrinterPageLayoutChanged,
                       codes::kSheetFontsChanged,
                       codes::kResourceTableEdited,
                       codes::kPreferenceFileLoaded})) {
        // The sheet's own edits were committed, schedule included, where they ended.
        if (!own) {
            // Changes made elsewhere may have removed, reordered or hidden resources, so cached
            // rows, row heights and the copy marquee are dropped before the repaint asks for rows
            // again.
            ResetRowCache();
            ForgetHeights();
            ClearCopyMarquee();
            RepaintAll();
        }
        return;
    }
    if (code == codes::kCurrentResourceChanged) {
        if (!own)
            if (ResourceTable* table = Table(); table && table->CurrentResource()) {
                // The sender has already set the current resource, so the cell only follows. If
                // the resource has no visible row, the cell stays put.
                suppressCurrentEcho_ = true;
                const int32_t row = table->RowOf(table->CurrentResource());
                if (row >= 0)
                    (void)SetCurrentCell(row, std::max<int32_t>(CurrentColumn(), 0), true);
                suppressCurrentEcho_ = false;
            }
        return;
    }
    (void)ReactToFocusOrMarquee(record);
}
