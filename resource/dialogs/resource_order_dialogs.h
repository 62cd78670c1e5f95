// Renumber Resources and Sort Resources: the two dialogs of model/dialogs over the resource
// table, and the commands that open them.
#pragma once

#include "model/dialogs/renumber_dialog.h"
#include "model/dialogs/sort_dialog.h"
#include "resource/resource_table.h"

// Renumbers the resources of the table in its current order.
class RenumberResourcesDialog final : public RenumberDialog {
public:
    explicit RenumberResourcesDialog(::Window* parent, ChangeNode* parentNode = nullptr);

protected:
    bool HasRecords() const override { return ResourceTable::Global() != nullptr; }
    int32_t RecordCount() const override;
    void Renumber(int16_t start, int16_t increment) override;
};

// Sorts the table's current order (the list, or siblings within each parent of the RBS
// outline) by its keys.
class SortResourcesDialog final : public SortDialog {
public:
    explicit SortResourcesDialog(::Window* parent, ChangeNode* parentNode = nullptr);

protected:
    bool HasTarget() const override { return ResourceTable::Global() != nullptr; }
    bool KeyAscending(int key) const override;
    int16_t KeyField(int key) const override;
    void StoreKey(int key, int16_t field, bool ascending) override;
    void SortOrder() override;
    bool BusyOverWholeOk() const override { return false; }
};

// Sorts the table's current order by its keys, equal keys kept in their order; no undo.
void SortResourceTable(ResourceTable& table);

// The Renumber Resources command (285): the group "Renumber Resources" (change code 18) with
// every Res# saved, the dialog run modally, the group dropped unless it renumbered.
int16_t RunRenumberResources(::Window* owner);
// The Sort Resources command (287): the group "Sort Resources" (change code 20) with the order
// being sorted saved, the dialog run modally, the group dropped unless OK was pressed.
int16_t RunSortResources(::Window* owner);
