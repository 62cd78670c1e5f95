// The whole program's frame with the sheet grid's and the lists' services installed, for tests
// of the list views in the frame; tear-down closes every project, empties the resource table and
// forgets what the list views kept, so that the next test starts from nothing.
#pragma once

#include "core/undo_manager.h"
#include "frame/view_types.h"
#include "grid/services/sheet_grid_services.h"
#include "lists/list_views.h"
#include "lists/project_list_sheet.h"
#include "lists/resource_list_sheet.h"
#include "lists/services/list_services.h"
#include "model/project.h"
#include "model/project_list.h"
#include "resource/resource_table.h"
#include "support/project_tasks.h"
#include "tests/frame/frame_world.h"

namespace liststest {

class ListsFrameWorld : public frametest::FrameWorld {
protected:
    // The services go in before the world starts; the frame is made by the test's set-up.
    void StartListsWorld()
    {
        InstallSheetGridServices();
        InstallListServices();
        StartWorld(1024, 768);
    }
    void TearDown() override
    {
        if (frame)
            frame->SwitchView(view_types::GanttChart);
        if (UndoManager* undo = UndoManager::Instance())
            undo->DisableAndClear();
        testsupport::CloseAndFreeOpenProjects();
        if (ResourceTable::Global())
            ResourceTable::Global()->Clear();
        FrameWorld::TearDown();
        RegisterViewFactory(view_types::ProjectList, nullptr);
        RegisterViewFactory(view_types::ResourceList, nullptr);
        GetListServices() = ListServices{};
        GetSheetGridServices().createDefaultColumnSets = SheetGridServices{}.createDefaultColumnSets;
        GetSheetGridServices().destroyDefaultColumnSets = SheetGridServices{}.destroyDefaultColumnSets;
        ResourceListSheet::Remembered() = {};
        ProjectListSheet::Remembered() = {};
    }
};

}  // namespace liststest
