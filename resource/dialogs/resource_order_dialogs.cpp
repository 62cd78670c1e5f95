/*
 * Renumbers and sorts the global resource table as commands that can be undone. Each Run function
 * gives RunInCommandGroup one function that saves the cells the command changes and another that
 * shows the dialog. The dialogs supply the steps that work on the table, and without a table they
 * report defaults and change nothing. An order of 1 selects the outline and any other value the
 * plain list, both when saving for undo and when sorting.
 */
#include "resource/dialogs/resource_order_dialogs.h"

#include "core/change_codes.h"
#include "core/undo_manager.h"
#include "core/undo_records.h"
#include "model/undo_store.h"
#include "resource/resource.h"

namespace {

// Saves for undo the order a sort of the table's current order changes.
void RecordResourceOrder(ResourceTable& table)
{
    if (table.Order() == 1) {
        // The ends are saved along with the links. Sorting A, B, C into C, A, B moves the head to
        // C and the tail to B, and changes the next links of B and C.
        RecordCellUndo(table.Outline().head);
        RecordCellUndo(table.Outline().tail);
        // The plain list is walked to reach the resources, though the link saved is the outline's.
        for (Resource* r = table.FirstInList(); r; r = r->NextInList())
            RecordCellUndo(r->rbs.next);
        return;
    }
    table.RecordEnds();
    for (Resource* r = table.FirstInList(); r; r = r->NextInList())
        RecordCellUndo(r->link.next);
}

}  // namespace

void SortResourceTable(ResourceTable& table)
{
    // This test must match the one in RecordResourceOrder, or undo would hold the links of the
    // order that was not sorted.
    if (table.Order() == 1)
        table.SortOutline();
    else
        table.SortList();
    table.SetSaved(false);
}

// ---- Renumber Resources ----

RenumberResourcesDialog::RenumberResourcesDialog(::Window* parent, ChangeNode* parentNode)
    : RenumberDialog(parent, parentNode, RenumberIds::kResourcesDialog, RenumberIds::kResourcesStart,
                     RenumberIds::kResourcesIncrement, change_codes::kResourceNumbersChanged)
{}

int32_t RenumberResourcesDialog::RecordCount() const
{
    ResourceTable* table = ResourceTable::Global();
    // Without a table there is nothing to renumber, so the count is 0.
    return table ? table->ResourceCount() : 0;
}

void RenumberResourcesDialog::Renumber(int16_t start, int16_t increment)
{
    if (ResourceTable* table = ResourceTable::Global()) {
        table->Renumber(start, increment);
        table->SetSaved(false);
    }
}

int16_t RunRenumberResources(::Window* owner)
{
    // Saves the number of each resource in the list, so that undo can put the old numbers back.
    const auto saveNumbers = [] {
        if (ResourceTable* table = ResourceTable::Global())
            for (Resource* r = table->FirstInList(); r; r = r->NextInList())
                RecordCellUndo(r->number);
    };
    // The dialog exists only while the inner function runs, and the result of Show goes back to
    // the caller.
    return RunInCommandGroup(RenumberIds::kResourcesUndoGroup, change_codes::kResourceNumbersChanged, saveNumbers, [&] {
        RenumberResourcesDialog dialog(owner);
        return dialog.Show();
    });
}

// ---- Sort Resources ----

SortResourcesDialog::SortResourcesDialog(::Window* parent, ChangeNode* parentNode)
    : SortDialog(parent, parentNode, SortIds::kResourcesDialog, SortIds::kResourcesFieldBoxes,
                 SortIds::kResourcesDirectionBoxes, SortIds::kResourcesCommandName, SortIds::kResourcesCommandKind,
                 change_codes::kResourceOrderChanged)
{
    // Called from this constructor's body, where any virtual call it makes already reaches this
    // class's overrides. The flag tells whether there is a table to read sort keys from.
    if (Resource* prototype = GetResourcePrototypes().templateRecord)
        FillAndPreset(*prototype, ResourceTable::Global() != nullptr);
}

bool SortResourcesDialog::KeyAscending(int key) const
{
    ResourceTable* table = ResourceTable::Global();
    // Without a table a key counts as ascending. The key is used as an index unchecked, so it must
    // be within sortKeys.
    return !table || table->sortKeys[key].ascending != 0;
}

int16_t SortResourcesDialog::KeyField(int key) const
{
    ResourceTable* table = ResourceTable::Global();
    return table ? table->sortKeys[key].field : int16_t(0);
}

void SortResourcesDialog::StoreKey(int key, int16_t field, bool ascending)
{
    if (ResourceTable* table = ResourceTable::Global()) {
        // The keys are kept in the table, where KeyField and KeyAscending find them when the
        // dialog is next opened.
        table->sortKeys[key].field = field;
        table->sortKeys[key].ascending = ascending ? 1 : 0;
    }
}

void SortResourcesDialog::SortOrder()
{
    if (ResourceTable* table = ResourceTable::Global())
        SortResourceTable(*table);
}

int16_t RunSortResources(::Window* owner)
{
    // Picks the links to save by the table's order at the time it is called, so it has to run
    // before the sort.
    const auto saveOrder = [] {
        if (ResourceTable* table = ResourceTable::Global())
            RecordResourceOrder(*table);
    };
    return RunInCommandGroup(SortIds::kResourcesUndoGroup, change_codes::kResourceOrderChanged, saveOrder, [&] {
        SortResourcesDialog dialog(owner);
        return dialog.Show();
    });
}
