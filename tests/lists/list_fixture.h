// The list sheets under test, on the task sheets' world (the start-up table through the
// clipboard manager, undo recording, a real edit bar, message boxes answered by the test and
// their texts kept): resources made in the shared table, projects in the open-project list,
// and everything the sheets or the tests made taken down again without undo.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/private_heaps.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "resource/assignment_list_ops.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "support/project_tasks.h"
#include "tests/grid/tasks/task_sheet_fixture.h"

namespace liststest {

using namespace tasksheettest;

class ListSheetTest : public TaskSheetTest {
protected:
    void SetUp() override
    {
        TaskSheetTest::SetUp();
        ASSERT_NE(ResourceTable::Global(), nullptr);
        ReleaseMemoryReserve();
        ASSERT_TRUE(InitMemoryReserve());
    }
    void TearDown() override
    {
        RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
        sheet.reset();
        UndoManager* undo = UndoManager::Instance();
        if (undo)
            undo->DisableAndClear();
        if (ProjectList* list = OpenProjects())
            while (Project* project = list->first) {
                for (Task* t = project->firstSheet; t; t = t->nextInSheet)
                    t->RemoveAllAssignments();
                testsupport::FreeSheetTasks(*project);
                list->UnlinkWithoutUndo(project);
                delete project;
            }
        if (ResourceTable* table = ResourceTable::Global())
            table->Clear();
        TaskSheetTest::TearDown();
    }

    static ResourceTable& Table() { return *ResourceTable::Global(); }
    // A resource named so at the end of the table, without undo.
    static Resource& AddResource(const std::string& name, int16_t number = 0)
    {
        UndoManager::Instance()->Suspend();
        auto* resource = new Resource();
        resource->name = name.c_str();
        resource->number = number ? number : Table().AssignNextNumber();
        (void)Table().Append(resource);
        UndoManager::Instance()->Resume();
        return *resource;
    }
    static Project& AddProject(const std::string& name, int tasks = 0)
    {
        auto* project = new Project();
        project->projectName = name.c_str();
        project->startDate = MakeDateTime(1993, 1, 4, 8);
        OpenProjects()->Add(project);
        for (int i = 1; i <= tasks; ++i)
            (void)testsupport::AppendOutlineTask(*project, (name + ".T" + std::to_string(i)).c_str(), 480, 1);
        project->activeTask = project->firstSheet;
        return *project;
    }
    static void Assign(Task& task, Resource& resource)
    {
        UndoManager::Instance()->Suspend();
        ASSERT_TRUE(AddAssignment(task, &resource, true, false, nullptr, false, nullptr));
        UndoManager::Instance()->Resume();
    }
    static std::vector<std::string> ResourceNames()
    {
        std::vector<std::string> names;
        for (Resource* r = Table().First(); r; r = r->Next(Table().Order()))
            names.emplace_back(r->name.Text());
        return names;
    }
    static std::vector<std::string> ProjectNames()
    {
        std::vector<std::string> names;
        for (Project* p = OpenProjects()->first; p; p = p->next)
            names.emplace_back(p->projectName.Text());
        return names;
    }
    // The Edit menu's Undo item as it reads, without its mnemonic and its key.
    static std::string UndoText()
    {
        std::string text;
        (void)UndoManager::Instance()->UndoMenuText(text);
        text = text.substr(0, text.find('\t'));
        text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
        return text;
    }

    // The sheet of type S filling the frame's lower part, shown, with the focus.
    template <class S>
    S& Show()
    {
        auto made = std::make_unique<S>(frame.get(), &root, host->bar.Parts());
        S& shown = *made;
        sheet = std::move(made);
        shown.EnableBorder(false);
        const int16_t canvasHeight = frame->CanvasRect().Height();
        shown.MoveChild(0, int16_t(canvasHeight - 400), 1000, 400, true);
        shown.ShowView();
        shown.SetFocus();
        win::user::PumpUntilIdle();
        return shown;
    }
    int32_t ColumnOf(int16_t field)
    {
        for (int32_t c = 0; c < sheet->ColumnCount(); ++c)
            if (sheet->ColumnFieldId(c) == field)
                return c;
        ADD_FAILURE() << "no column of field " << field;
        return -1;
    }
    // Types a text into a cell and commits it with Enter, as a user does.
    void TypeInto(int32_t row, int16_t field, const std::string& text)
    {
        ASSERT_TRUE(sheet->SetCurrentCell(row, ColumnOf(field), true));
        sheet->SetFocus();
        win::user::PumpUntilIdle();
        inject::TypeText(text);
        win::user::PumpUntilIdle();
        inject::PressKey(win::VK_RETURN, 0);
        win::user::PumpUntilIdle();
    }
    std::string Cell(int32_t row, int16_t field) { return sheet->CellText(row, ColumnOf(field)); }
    void SelectRows(int32_t from, int32_t to)
    {
        ASSERT_TRUE(sheet->SetCurrentCell(from, 0, false));
        ASSERT_TRUE(sheet->SelectRange(0x0001, from, to, 0, sheet->ColumnCount() - 1, true));
    }

    std::unique_ptr<EditSheet> sheet;
};

}  // namespace liststest
