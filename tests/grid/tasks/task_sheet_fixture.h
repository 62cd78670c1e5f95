// Task sheets under test: the start-up table made through the clipboard manager (undo, the
// record prototypes, the calendar library, the default column sets and the open-project
// list), undo recording on, a real edit bar, projects built on the "Default" calendar from
// Monday 4 January 1993, message boxes answered by the test and their texts kept, and the
// codes the sheet broadcasts kept by the root change node it sits under.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/change_node.h"
#include "core/res_message.h"
#include "core/undo_manager.h"
#include "frame/application_objects.h"
#include "frame/clipboard_manager.h"
#include "frame/edit_bar.h"
#include "frame/services/frame_services.h"
#include "frame/startup_table.h"
#include "grid/services/sheet_grid_services.h"
#include "grid/task_list_sheet.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "platform/kernel/global_memory.h"
#include "platform/screen/virtual_keys.h"
#include "platform/user/clipboard.h"
#include "platform/user/input_injection.h"
#include "platform/user/message_box.h"
#include "support/project_tasks.h"
#include "tests/grid/sheet/sheet_fixture.h"

namespace tasksheettest {

using namespace sheettest;
namespace inject = win::user::inject;

inline constexpr int32_t kDayMinutes = 480;

// The main frame's change node: keeps every code broadcast and passes it on to the sheets.
struct CodeRecorder : ChangeNode {
    CodeRecorder() : ChangeNode(AsRoot{}) {}
    void Notify(const ChangeRecord& record) override
    {
        codes.push_back(record.code);
        ChangeNode::Notify(record);
    }
    int Count(int16_t code) const { return int(std::count(codes.begin(), codes.end(), code)); }
    std::vector<int16_t> codes;
};

class TaskSheetTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        GetFrameServices().mainWindow = frame->Handle();
        InstallSheetGridServices();
        RegisterApplicationObjects(table);
        ASSERT_TRUE(table.MakeThrough(startup_slots::ClipboardManager));
        ASSERT_NE(OpenProjects(), nullptr);
        UndoManager::Instance()->Enable();
        win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT) {
            messages.emplace_back(text ? text : "");
            return int16_t(answer);
        });
        pasteErrors.clear();
        SetPasteErrorDialogRunner([](win::HWND, const char*, const char* text, bool&) {
            pasteErrors.emplace_back(text ? text : "");
            return int16_t(win::IDCANCEL);
        });
        host = std::make_unique<BarHost>(frame.get());
        win::MoveWindow(host->Handle(), 0, 600, 800, 60, true);
        host->Show();
        (void)CreateEditBar(host.get(), Point(10, 10), kEditBarOkId, kEditBarCancelId, kFieldId, 24, true, kListId,
                            host->bar);
        EmptyClipboard();
        win::user::PumpUntilIdle();
    }
    void TearDown() override
    {
        sheet_.reset();
        EmptyClipboard();
        if (UndoManager* undo = UndoManager::Instance())
            undo->Suspend();
        for (Project* p : made_) {
            OpenProjects()->UnlinkWithoutUndo(p);
            for (Task* t = p->firstSheet; t; t = t->nextInSheet)
                t->RemoveAllAssignments();
            testsupport::FreeSheetTasks(*p);
        }
        if (UndoManager* undo = UndoManager::Instance())
            undo->Resume(), undo->DisableAndClear();
        for (Project* p : made_)
            delete p;
        made_.clear();
        host.reset();
        win::SetMessageBoxHook({});
        SetPasteErrorDialogRunner(nullptr);
        table.DestroyAll();
        GetSheetGridServices().createDefaultColumnSets = SheetGridServices{}.createDefaultColumnSets;
        GetSheetGridServices().destroyDefaultColumnSets = SheetGridServices{}.destroyDefaultColumnSets;
        GetGlobalPreferences() = GlobalPreferences{};
        GetFrameServices().mainWindow = 0;
        TaskListSheet::Remembered() = {};
        SheetTest::TearDown();
    }
    static void EmptyClipboard()
    {
        if (win::OpenClipboard(0)) {
            win::EmptyClipboard();
            win::CloseClipboard();
        }
    }

    Project& NewProject(int16_t orderMode = SheetOrder)
    {
        auto* p = new Project();
        p->startDate = MakeDateTime(1993, 1, 4, 8);
        p->orderMode = orderMode;
        OpenProjects()->Add(p);
        made_.push_back(p);
        return *p;
    }
    // A task of `days` working days at the end of the project, at outline level `level`.
    Task& AddTask(Project& project, const std::string& name, int32_t days = 1, uint8_t level = 1)
    {
        return testsupport::AppendOutlineTask(project, name.c_str(), days * kDayMinutes, level);
    }
    // A project of n one-day tasks "T1" ... scheduled, its first task active.
    Project& ProjectOf(int n, int16_t orderMode = SheetOrder)
    {
        Project& p = NewProject(orderMode);
        for (int i = 1; i <= n; ++i)
            AddTask(p, "T" + std::to_string(i));
        EXPECT_TRUE(p.Schedule());
        p.activeTask = p.firstSheet;
        return p;
    }

    // The Task List filling the frame's top, shown, with the focus.
    TaskListSheet& ShowTaskList()
    {
        sheet_ = std::make_unique<TaskListSheet>(frame.get(), &root, host->bar.Parts());
        sheet_->EnableBorder(false);
        const int16_t canvasHeight = frame->CanvasRect().Height();
        sheet_->MoveChild(0, int16_t(canvasHeight - 400), 800, 400, true);
        sheet_->ShowSheet();
        sheet_->SetFocus();
        win::user::PumpUntilIdle();
        return *sheet_;
    }
    TaskListSheet& Sheet() { return *sheet_; }

    int32_t ColumnOf(int16_t field)
    {
        for (int32_t c = 0; c < sheet_->ColumnCount(); ++c)
            if (sheet_->ColumnFieldId(c) == field)
                return c;
        ADD_FAILURE() << "no column of field " << field;
        return -1;
    }
    // Types a text into a cell and commits it with Enter, as a user does.
    void TypeInto(int32_t row, int16_t field, const std::string& text)
    {
        ASSERT_TRUE(sheet_->SetCurrentCell(row, ColumnOf(field), true));
        win::user::PumpUntilIdle();
        inject::TypeText(text);
        win::user::PumpUntilIdle();
        inject::PressKey(win::VK_RETURN, 0);
        win::user::PumpUntilIdle();
    }
    std::string Cell(int32_t row, int16_t field) { return sheet_->CellText(row, ColumnOf(field)); }
    static void Undo()
    {
        UndoManager::Instance()->Undo();
        win::user::PumpUntilIdle();
    }
    static void Redo()
    {
        UndoManager::Instance()->Redo();
        win::user::PumpUntilIdle();
    }
    static std::vector<std::string> Names(Project& project)
    {
        std::vector<std::string> names;
        for (Task* t = project.FirstTask(); t; t = t->NextInOrder(project.orderMode))
            names.emplace_back(t->taskName.Text());
        return names;
    }
    void PutText(const std::string& text)
    {
        ASSERT_TRUE(win::OpenClipboard(0));
        win::EmptyClipboard();
        const win::HGLOBAL block = win::GlobalAlloc(win::GHND, win::DWORD(text.size() + 1));
        std::copy(text.begin(), text.end(), static_cast<char*>(win::GlobalLock(block)));
        win::GlobalUnlock(block);
        win::SetClipboardData(win::CF_TEXT, block);
        win::CloseClipboard();
    }
    // The cell alone selected, as a click on it leaves it.
    void SelectCell(int32_t row, int32_t column)
    {
        ASSERT_TRUE(sheet_->SetCurrentCell(row, column, false));
        ASSERT_TRUE(sheet_->SelectRange(0, row, row, column, column, true));
        ASSERT_EQ(sheet_->Selection().rangeCount, 1);
    }
    void SelectRows(int32_t from, int32_t to)
    {
        ASSERT_TRUE(sheet_->SetCurrentCell(from, 0, false));
        ASSERT_TRUE(sheet_->SelectRange(0x0001, from, to, 0, sheet_->ColumnCount() - 1, true));
    }

    StartupTable table;
    CodeRecorder root;
    std::unique_ptr<BarHost> host;
    std::vector<std::string> messages;
    // The texts the Paste error dialog showed; each answered Stop.
    static inline std::vector<std::string> pasteErrors;
    int16_t answer = win::IDOK;

private:
    std::unique_ptr<TaskListSheet> sheet_;
    std::vector<Project*> made_;
};

}  // namespace tasksheettest
