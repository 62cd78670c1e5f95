// The template panes in the whole frame: the application object (so that the modeless panes
// get their keyboard interface), the sheet and list layers installed as the program installs
// them, a screen of 1024 x 768, the project "House" of three scheduled tasks (Survey 1d and
// Build 2d, both before Handover 1d) and the frame showing the Task List. The template host is
// closed again before the project goes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/undo_manager.h"
#include "frame/command_ids.h"
#include "frame/frame_places.h"
#include "frame/view_types.h"
#include "grid/services/sheet_grid_services.h"
#include "platform/user/clipboard.h"
#include "grid/task_list_sheet.h"
#include "grid/task_list_view.h"
#include "lists/services/list_services.h"
#include "lists/template_host.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "platform/classlib/app.h"
#include "platform/user/menus.h"
#include "resource/resource_table.h"
#include "support/kept_pictures.h"
#include "support/project_tasks.h"
#include "tests/frame/frame_world.h"

namespace templatetest {

namespace inject = win::user::inject;

class TemplateFrameTest : public frametest::FrameWorld {
protected:
    void SetUp() override
    {
        InstallSheetGridServices();
        InstallListServices();
        StartWorld(1024, 768);
        app_ = std::make_unique<App>("kw6", 0, nullptr);
        project_ = new Project();
        project_->projectName = "House";
        project_->startDate = MakeDateTime(1993, 1, 4, 8);
        survey_ = &testsupport::AppendOutlineTask(*project_, "Survey", 480, 1);
        build_ = &testsupport::AppendOutlineTask(*project_, "Build", 960, 1);
        handover_ = &testsupport::AppendOutlineTask(*project_, "Handover", 480, 1);
        (void)handover_->AddPredecessor(survey_, 0);
        (void)handover_->AddPredecessor(build_, 0);
        project_->activeTask = survey_;
        OpenProjects()->Add(project_);
        OpenProjects()->active = project_;
        EXPECT_TRUE(project_->Schedule());
        project_->SetSaved(true);
        MakeFrame();
        frame->SwitchView(view_types::TaskList);
        win::user::PumpUntilIdle();
        if (UndoManager* undo = UndoManager::Instance())
            undo->Clear();
    }
    void TearDown() override
    {
        if (frame) {
            if (frame->TemplateType() != 0)
                frame->SwitchTemplatePane(frame->TemplateType());
            frame->SwitchView(view_types::GanttChart);
        }
        if (UndoManager* undo = UndoManager::Instance())
            undo->DisableAndClear();
        testsupport::CloseAndFreeOpenProjects();
        if (ResourceTable::Global())
            ResourceTable::Global()->Clear();
        // What a test cut or copied stays on the clipboard until it is emptied.
        if (win::OpenClipboard(0)) {
            win::EmptyClipboard();
            win::CloseClipboard();
        }
        FrameWorld::TearDown();
        app_.reset();
        RegisterViewFactory(view_types::TaskList, nullptr);
        RegisterViewFactory(view_types::ProjectList, nullptr);
        RegisterViewFactory(view_types::ResourceList, nullptr);
        GetListServices() = ListServices{};
        GetSheetGridServices().createDefaultColumnSets = SheetGridServices{}.createDefaultColumnSets;
        GetSheetGridServices().destroyDefaultColumnSets = SheetGridServices{}.destroyDefaultColumnSets;
        TaskListSheet::Remembered() = {};
    }

    // A menu item chosen as the class library hands it to the frame (its menus brought up to
    // date first, as opening a menu does).
    void Choose(uint16_t item)
    {
        frame->SendEvent(win::WM_INITMENU, win::WPARAM(win::GetMenu(frame->Handle())), 0);
        frame->SendEvent(win::WM_COMMAND, item, 0);
        Pump();
    }
    bool ItemEnabled(uint16_t item)
    {
        frame->SendEvent(win::WM_INITMENU, win::WPARAM(win::GetMenu(frame->Handle())), 0);
        const win::UINT state = win::GetMenuState(win::GetMenu(frame->Handle()), item, win::MF_BYCOMMAND);
        return state != win::UINT(-1) && (state & (win::MF_GRAYED | win::MF_DISABLED)) == 0;
    }
    // The queue run through the application's loop, so that the modeless panes see their keys.
    void Pump()
    {
        win::MSG msg;
        for (int round = 0; round < 1000 && win::PeekMessage(&msg, 0, 0, 0, win::PM_REMOVE); ++round)
            if (!app_->PreTranslate(msg)) {
                win::TranslateMessage(&msg);
                win::DispatchMessage(&msg);
            }
        win::user::PumpUntilIdle();
    }
    void Type(const std::string& text)
    {
        inject::TypeText(text);
        Pump();
    }
    void Press(uint16_t key, uint16_t modifiers = 0)
    {
        inject::PressKey(key, modifiers);
        Pump();
    }
    // The pane the host shows, as the class the test expects; null when another or none.
    template <class P>
    P* Shown() const
    {
        return dynamic_cast<P*>(TemplateHost::Instance().Pane());
    }
    template <class P>
    P& Show(int16_t templateType)
    {
        frame->SwitchTemplatePane(templateType);
        Pump();
        P* pane = Shown<P>();
        EXPECT_NE(pane, nullptr) << "template " << templateType;
        return *pane;
    }
    // The child windows of the frame's template host.
    std::vector<win::HWND> HostChildren() const
    {
        std::vector<win::HWND> children;
        for (win::HWND child = win::GetWindow(HostWindow(), win::GW_CHILD); child;
             child = win::GetWindow(child, win::GW_HWNDNEXT))
            children.push_back(child);
        return children;
    }
    win::HWND HostWindow() const { return frame->TemplateHost()->Handle(); }
    // The Edit menu's Undo item as it reads, without its mnemonic and its key.
    static std::string UndoText()
    {
        std::string text;
        (void)UndoManager::Instance()->UndoMenuText(text);
        text = text.substr(0, text.find('\t'));
        std::erase(text, '&');
        return text;
    }
    void Undo() { Choose(menu_items::Undo); }
    // The task made the current one, as the Set Active Task dialog does (the Task List's
    // current row follows).
    void MakeCurrent(Task* task)
    {
        project_->activeTask = task;
        BroadcastChange(frame.get(), change_codes::kCurrentTaskChanged);
        Pump();
    }
    // The messages shown since the last call.
    std::vector<std::string> TakeMessages()
    {
        std::vector<std::string> texts;
        for (const frametest::ShownBox& box : boxes)
            texts.push_back(box.text);
        boxes.clear();
        return texts;
    }

    std::unique_ptr<App> app_;
    Project* project_ = nullptr;
    Task* survey_ = nullptr;
    Task* build_ = nullptr;
    Task* handover_ = nullptr;
};

}  // namespace templatetest
