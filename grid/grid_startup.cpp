/*
 * Installs the sheet grid library's factory functions in the shared service table and registers
 * its views and pages, so that other code reaches them through pointers.
 */
#include "grid/columns_page.h"
#include "grid/default_column_sets.h"
#include "grid/services/sheet_grid_services.h"
#include "grid/table_dialog_grid.h"
#include "grid/task_list_view.h"

void InstallSheetGridServices()
{
    SheetGridServices& services = GetSheetGridServices();
    services.createDefaultColumnSets = &CreateDefaultColumnSets;
    services.destroyDefaultColumnSets = &DestroyDefaultColumnSets;
    services.createDialogGrid = &CreateTableDialogGrid;
    RegisterTaskListView();
    RegisterColumnsPages();
}
