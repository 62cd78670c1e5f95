/*
 * Runs the dialog that lists the graphs of the library and the one that edits a single graph. The
 * list dialog picks the selected graph and creates, copies, edits and deletes entries, keeping its
 * list box in step with the library's definitions by index. The edit dialog works on a private
 * copy of its graph: buttons, name field and item grid all change that copy, and OK alone writes
 * it back to the target. Changes to the library are marked for saving through
 * MarkGraphLibraryChanged, and views learn of edits and selections from the kGraphsChanged
 * broadcast.
 */
#include "gantt/graph_dialogs.h"

#include <algorithm>

#include "core/app_dialog.h"
#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/field_controls.h"
#include "core/res_message.h"
#include "core/string.h"
#include "files/services/files_services.h"
#include "frame/services/batch_services.h"
#include "frame/services/frame_services.h"
#include "gantt/graph_list.h"
#include "platform/classlib/res_string.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

namespace ids = graph_dialog_ids;

namespace {

constexpr uint16_t kGraphLibraryBit = 2;
constexpr uint16_t kUntitled = 1257;
constexpr uint16_t kCopyInfix = 6040;
constexpr uint16_t kNameInUse = 490;
constexpr int kNameSize = int(GraphDefinition::kNameLength) + 1;

// The array's size comes from graph_item_columns::Count, so a column added there without an entry
// here still compiles and gets a default-initialised one. Add both together, in the order of the
// column numbers.
const GridColumn kItemColumns[graph_item_columns::Count] = {
    {6336, 10, false, true}, {6337, 15, false, false}, {6338, 6, false, true},  {6339, 8, false, true},
    {6340, 10, false, true}, {6341, 15, false, true},  {6342, 15, false, true},
};

bool NameIsFree(const std::string& name)
{
    // Without a library list there is nothing to clash with, so a name then counts as free.
    const GraphList* list = TheGraphList();
    return !list || !list->FindByName(name);
}

win::RECT ControlRect(const DialogWindow& dialog, uint16_t id)
{
    win::RECT rect{};
    // Windows reports the rectangle in screen coordinates. Both corners are converted because the
    // grid is placed in the dialog's client coordinates.
    win::GetWindowRect(dialog.ControlHandle(id), &rect);
    win::POINT topLeft{rect.left, rect.top};
    win::POINT bottomRight{rect.right, rect.bottom};
    win::ScreenToClient(dialog.Handle(), &topLeft);
    win::ScreenToClient(dialog.Handle(), &bottomRight);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

bool RunEditGraph(GraphsDialog& dialog, GraphDefinition& graph, bool newGraph)
{
    // The list dialog is passed twice, as the window that owns the editor and as its parent in the
    // change tree.
    EditGraphDialog edit(&dialog, &dialog, graph, newGraph);
    return edit.Run();
}

}  // namespace

void MarkGraphLibraryChanged() { GetFilesServices().markSetupFileChanged(kGraphLibraryBit); }

std::string FreeGraphName(const std::string& base, const char* infix)
{
    for (int32_t number = 1; number < 32767; ++number) {
        // Each try starts again from the bare base, because MakeNumberedName changes the string it
        // is given and the numbers would otherwise pile up. If 1 and 2 are taken, the third try
        // wins. Should 1 to 32766 all be taken, the base comes back without a number.
        String name(base.c_str());
        MakeNumberedName(name, infix, number, kNameSize, infix == nullptr);
        if (NameIsFree(name.Text()))
            return name.Text();
    }
    return base;
}

std::string CopyGraphName(const std::string& source)
{
    const std::string infix = ResString(kCopyInfix).Text();
    std::string base = source;
    // Cutting at the infix keeps a copy of a copy from gathering infixes. If the infix were "-c",
    // "Cost-c1" would be cut to "Cost" and numbered afresh. A name that starts with the infix is
    // kept whole, as cutting it would leave nothing.
    if (const size_t at = source.find(infix); at != std::string::npos && at > 0)
        base = source.substr(0, at);
    return FreeGraphName(base, infix.c_str());
}

// ---- GraphItemGrid -------------------------------------------------------------------------------

GraphItemGrid::GraphItemGrid(DialogWindow& dialog, const DialogGridPlace& place, GraphDefinition& graph)
    : DialogGridTable(dialog, place, 1, {std::begin(kItemColumns), std::end(kItemColumns)}), cells_(graph)
{
    Refresh();
}

std::string GraphItemGrid::GetCellText(int16_t row, int16_t column) const { return cells_.Text(row, column); }

Result GraphItemGrid::SetCellText(int16_t row, int16_t column, const std::string& text)
{
    // The text is kept before the commit because ReportRefusal receives only a message id and
    // quotes the text from here.
    refused_ = text;
    const uint16_t refusal = cells_.Commit(row, column, text);
    // A text in the empty row made an item even when refused: the row after it is the new
    // empty one.
    Refresh();
    return refusal;
}

std::vector<std::string> GraphItemGrid::DropDownItems(int16_t column) const
{
    // The choices are asked for the current row as well as the column, so they may differ between
    // items.
    return cells_.Choices(CurrentRow(), column);
}

void GraphItemGrid::ReportRefusal(uint16_t stringId)
{
    ShowErrorArg(stringId, refused_.c_str(), win::GetParent(Handle()));
}

void GraphItemGrid::Refresh()
{
    // Every item and the empty row after them; rows beyond the visible ones scroll.
    SetRowCount(cells_.RowCount());
}

bool GraphItemGrid::RemoveSelectedRows()
{
    int16_t first = 0;
    int16_t count = 0;
    if (!SelectedWholeRows(first, count))
        return false;
    // The empty last row holds no item.
    count = std::min<int16_t>(count, int16_t(cells_.RowCount() - 1 - first));
    // The clipping above leaves out the empty row. With three items RowCount is 4: selecting rows
    // 2 and 3 gives min(2, 4 - 1 - 2) = 1 row to remove, and selecting row 3 alone gives 0, so
    // nothing happens.
    if (count <= 0)
        return false;
    cells_.RemoveRows(first, count);
    Refresh();
    return true;
}

// ---- EditGraphDialog -----------------------------------------------------------------------------

EditGraphDialog::EditGraphDialog(::Window* parent, ChangeNode* parentNode, GraphDefinition& target, bool newGraph)
    : StandardDialog(parent, ids::EditDialog, parentNode), target_(target), newGraph_(newGraph ? 1 : 0)
{
    // The copy is filled before the grid and the buttons are set up, since they take their
    // contents from it. The target stays untouched until OK.
    copy_.CopyFrom(target);
    name_ = std::make_unique<SingleLineField>(this, ids::Name, this);
    name_->SetTextLimit(int16_t(GraphDefinition::kNameLength));
    units_ = std::make_unique<RadioButton>(this, ids::Units);
    costs_ = std::make_unique<RadioButton>(this, ids::Costs);
    cumulative_ = std::make_unique<RadioButton>(this, ids::Cumulative);
    nonCumulative_ = std::make_unique<RadioButton>(this, ids::NonCumulative);
    sideBySide_ = std::make_unique<RadioButton>(this, ids::SideBySide);
    stacked_ = std::make_unique<RadioButton>(this, ids::Stacked);
    overlapped_ = std::make_unique<RadioButton>(this, ids::Overlapped);
    DialogGridPlace place;
    place.gridId = ids::Items;
    // Two controls of the dialog mark where the grid and its edit bar go, so moving them in the
    // dialog's layout moves the grid too.
    place.area = ControlRect(*this, ids::GridArea);
    const win::RECT bar = ControlRect(*this, ids::EditBarPlace);
    place.barAt = win::POINT{bar.left, bar.top};
    place.fieldId = ids::CellField;
    place.listId = ids::FieldList;
    place.visibleRows = GraphItemGrid::kVisibleRows;
    place.verticalBar = true;
    grid_ = std::make_unique<GraphItemGrid>(*this, place, copy_);
    (void)grid_->Create();
    ShowName();
    ShowChoices();
    EnableHelp(true);
}

// The grid goes first, while the copy and controls it works on still exist. reset clears the
// pointer before deleting the grid, so events arriving meanwhile pass the grid_ tests by and reach
// the base class.
EditGraphDialog::~EditGraphDialog() { grid_.reset(); }

bool EditGraphDialog::Run()
{
    if (newGraph_) {
        // A new graph opens with its proposed name fully selected, so typing replaces it.
        win::SetFocus(name_->GetControl()->Handle());
        name_->ChangeSelection(0, -1);
    }
    return Show() == 1;
}

void EditGraphDialog::ShowName()
{
    name_->SetText(copy_.name.c_str());
    // Text set by the program must not count as something the user typed.
    name_->SetModified(false);
}

void EditGraphDialog::ShowChoices()
{
    units_->SetCheck(copy_.units != 0);
    costs_->SetCheck(copy_.units == 0);
    cumulative_->SetCheck(copy_.cumulative != 0);
    nonCumulative_->SetCheck(copy_.cumulative == 0);
    sideBySide_->SetCheck(copy_.barStyle == GraphBarStyle::SideBySide);
    stacked_->SetCheck(copy_.barStyle == GraphBarStyle::Stacked);
    overlapped_->SetCheck(copy_.barStyle == GraphBarStyle::Overlapped);
}

bool EditGraphDialog::IsValidatedField(int16_t controlId) { return controlId == ids::Name; }

bool EditGraphDialog::ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId)
{
    // Cancel skips the check, so a name already in use cannot keep the user from leaving the
    // dialog.
    if (fieldId != ids::Name || (triggerKind == kTriggerButton && triggerControlId == win::IDCANCEL))
        return true;
    const std::string typed = name_->GetText().substr(0, GraphDefinition::kNameLength);
    const GraphList* list = TheGraphList();
    const GraphDefinition* holder = list ? list->FindByName(typed) : nullptr;
    // The graph being edited may keep its own name. A new graph is not in the list yet, so any
    // holder found there is another graph and the name is refused.
    const bool taken = holder && holder != &target_;
    if (taken)
        ShowError(kNameInUse, Handle());
    else
        copy_.name = typed;
    // After a refusal copy_ still has the last accepted name, so this puts that name back into the
    // field.
    ShowName();
    return !taken;
}

long EditGraphDialog::ButtonClick(const ControlEvt& event)
{
    const int16_t id = event.GetControlID();
    // A pending name is settled before the click is acted on; otherwise OK could store the graph
    // under its old name.
    if (!CheckPendingField(kTriggerButton, id)) {
        // A refused name keeps the dialog open on the name, whatever was clicked.
        win::SetFocus(name_->GetControl()->Handle());
        name_->ChangeSelection(0, -1);
        return 0;
    }
    switch (id) {
    case win::IDOK:
        // A cell still being edited is committed before the copy is taken over. If that fails, the
        // dialog stays open and the target is unchanged.
        if (!grid_->CommitEdit())
            return 0;
        target_.CopyFrom(copy_);
        MarkGraphLibraryChanged();
        EndDlg(1);
        return 0;
    case win::IDCANCEL:
        EndDlg(0);
        return 0;
    case ids::HelpButton:
        ShowDialogHelp(ids::EditDialog);
        return 0;
    case ids::Units:
    case ids::Costs:
        copy_.units = id == ids::Units ? 1 : 0;
        // The grid draws its cells from the copy whose units just changed, so it is repainted.
        win::InvalidateRect(grid_->Handle(), nullptr, 1);
        break;
    case ids::Cumulative:
    case ids::NonCumulative:
        copy_.cumulative = id == ids::Cumulative ? 1 : 0;
        break;
    case ids::SideBySide:
        copy_.barStyle = GraphBarStyle::SideBySide;
        break;
    case ids::Stacked:
        copy_.barStyle = GraphBarStyle::Stacked;
        break;
    case ids::Overlapped:
        copy_.barStyle = GraphBarStyle::Overlapped;
        break;
    case ids::DeleteItems:
        (void)grid_->RemoveSelectedRows();
        break;
    default:
        return 0;
    }
    // The buttons are set again from the copy, so each group shows the stored choice and not
    // merely the last click.
    ShowChoices();
    return 0;
}

long EditGraphDialog::EditChange(const ControlEvt& event)
{
    // The grid is offered the event first, as its cell field and list are controls of this dialog.
    // The second argument is false for typing and true for a list selection.
    if (grid_ && grid_->TakeControlEvent(event, false))
        return 0;
    return StandardDialog::EditChange(event);
}

long EditGraphDialog::ListBoxSel(const ControlEvt& event)
{
    if (grid_ && grid_->TakeControlEvent(event, true))
        return 0;
    return StandardDialog::ListBoxSel(event);
}

long EditGraphDialog::ListBoxClk(const ControlEvt& event) { return ListBoxSel(event); }

long EditGraphDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::EditDialog);
    return 0;
}

bool RunEditGraphDialog(::Window* owner, ChangeNode* parentNode, GraphDefinition& graph)
{
    EditGraphDialog dialog(owner, parentNode, graph, false);
    const bool accepted = dialog.Run();
    // The broadcast goes out after a cancel too; only the return value tells whether the graph was
    // accepted.
    BroadcastChange(parentNode, change_codes::kGraphsChanged, -1);
    return accepted;
}

// ---- GraphsDialog --------------------------------------------------------------------------------

GraphsDialog::GraphsDialog(::Window* parent, ChangeNode* parentNode)
    : StandardDialog(parent, ids::GraphsDialog, parentNode), runEdit_(&RunEditGraph)
{
    list_ = std::make_unique<ListBox>(this, ids::List);
    copy_ = std::make_unique<PushButton>(this, ids::Copy);
    edit_ = std::make_unique<PushButton>(this, ids::Edit);
    delete_ = std::make_unique<PushButton>(this, ids::Delete);
    int16_t current = -1;
    if (const GraphList* list = TheGraphList()) {
        const auto& definitions = list->Definitions();
        // Entries are added in the order of the definitions, and CurrentDefinition uses the list
        // box index to find the graph. The list box must not sort, and each insertion or removal
        // must be made on both sides.
        for (size_t i = 0; i < definitions.size(); ++i) {
            list_->AddString(definitions[i]->name.c_str());
            if (definitions[i] == SelectedGraph())
                current = int16_t(i);
        }
        // While the empty graph is selected no entry matches it, so the first one is highlighted
        // instead.
        if (SelectedGraph() == EmptyGraph() && !definitions.empty())
            current = 0;
    }
    list_->ChangeSelection(current);
    win::SetFocus(list_->Handle());
    EnableButtons();
    EnableHelp(true);
}

GraphDefinition* GraphsDialog::CurrentDefinition() const
{
    const GraphList* list = TheGraphList();
    const int16_t at = list_->GetSelection();
    if (!list || at < 0 || size_t(at) >= list->Definitions().size())
        return nullptr;
    return list->Definitions()[size_t(at)];
}

void GraphsDialog::AddEntry(const GraphDefinition& graph)
{
    list_->AddString(graph.name.c_str());
    // Selecting the last entry relies on the graph having been appended at the end of the library.
    list_->ChangeSelection(int16_t(list_->GetCount() - 1));
}

void GraphsDialog::EnableButtons()
{
    const bool any = list_->GetCount() > 0;
    for (PushButton* button : {copy_.get(), edit_.get(), delete_.get()}) {
        if (any)
            button->Enable();
        else
            button->Disable();
    }
}

void GraphsDialog::Select()
{
    GraphDefinition* chosen = CurrentDefinition();
    // With no entry to choose, OK falls back to the empty graph.
    if (!chosen)
        chosen = EmptyGraph();
    if (chosen && chosen != SelectedGraph()) {
        // The selection is stored before the broadcast, so that listeners find the new graph.
        // Choosing the same graph again sends nothing, though a batch being recorded still notes
        // it.
        SelectedGraph() = chosen;
        BroadcastChange(this, change_codes::kGraphsChanged, -1);
    }
    if (BatchIsRecording() && SelectedGraph())
        (void)GetBatchServices().recordSelect(batch_kinds::SelectGraph, SelectedGraph()->name.c_str());
    EndDlg(1);
}

void GraphsDialog::MakeNew()
{
    GraphList* list = TheGraphList();
    if (!list)
        return;
    MarkGraphLibraryChanged();
    GraphDefinition made(FreeGraphName(ResString(kUntitled).Text(), nullptr));
    // The new graph is edited as a local object and joins the library only when accepted, so
    // Cancel adds no entry.
    if (runEdit_(*this, made, true)) {
        GraphDefinition& added = list->Append(made.name);
        added.CopyFrom(made);
        AddEntry(added);
    }
    win::SetFocus(list_->Handle());
}

void GraphsDialog::EditCurrent()
{
    GraphDefinition* graph = CurrentDefinition();
    if (!graph)
        return;
    const int16_t at = list_->GetSelection();
    const bool accepted = runEdit_(*this, *graph, false);
    BroadcastChange(this, change_codes::kGraphsChanged, -1);
    win::SetFocus(list_->Handle());
    if (!accepted)
        return;
    // A list box cannot change an entry's text in place, so the entry is removed and put back at
    // the same index under its possibly new name.
    list_->DeleteString(at);
    list_->InsertString(at, graph->name.c_str());
    list_->ChangeSelection(at);
    MarkGraphLibraryChanged();
}

void GraphsDialog::DeleteCurrent()
{
    GraphList* list = TheGraphList();
    GraphDefinition* graph = CurrentDefinition();
    if (!list || !graph)
        return;
    MarkGraphLibraryChanged();
    const int16_t at = list_->GetSelection();
    list->Remove(graph);
    list_->DeleteString(at);
    const int16_t count = list_->GetCount();
    // The entry that moves up into the gap is selected, or the new last one: deleting index 2 of
    // three gives min(2, 1) = 1. An emptied list has no selection.
    list_->ChangeSelection(count == 0 ? int16_t(-1) : std::min<int16_t>(at, int16_t(count - 1)));
}

void GraphsDialog::CopyCurrent()
{
    GraphList* list = TheGraphList();
    GraphDefinition* source = CurrentDefinition();
    if (!list || !source)
        return;
    MarkGraphLibraryChanged();
    const std::string name = CopyGraphName(source->name);
    GraphDefinition& copy = list->Append(name);
    copy.CopyFrom(*source);
    // CopyFrom also takes over the source's name, so the free name has to be set again afterwards.
    copy.name = name;
    AddEntry(copy);
}

long GraphsDialog::ButtonClick(const ControlEvt& event)
{
    switch (event.GetControlID()) {
    case win::IDOK:
        Select();
        return 0;
    case win::IDCANCEL:
        EndDlg(0);
        return 0;
    case ids::New:
        MakeNew();
        break;
    case ids::Edit:
        EditCurrent();
        break;
    case ids::Delete:
        DeleteCurrent();
        break;
    case ids::Copy:
        CopyCurrent();
        break;
    case ids::HelpButton:
        ShowDialogHelp(ids::GraphsDialog);
        return 0;
    default:
        return 0;
    }
    // Only the actions that can change the number of entries get here; the others have returned.
    EnableButtons();
    return 0;
}

long GraphsDialog::ListBoxClk(const ControlEvt& event)
{
    if (event.GetControlID() == ids::List) {
        EditCurrent();
        EnableButtons();
    }
    return 0;
}

long GraphsDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::GraphsDialog);
    return 0;
}

void ShowGraphsDialog(::Window* owner, ChangeNode* parentNode)
{
    GraphsDialog dialog(owner, parentNode);
    // The result is not needed, because Select has already stored and announced the choice.
    dialog.Show();
}
