// Shared fixture of the model tests: fresh heaps and reserve, an undo manager, message boxes
// answered by a hook that records them, the default calendar, the prototype records and one
// open project.
#pragma once

#include "calendar/calendar.h"
#include "core/international_settings.h"
#include "core/private_heaps.h"
#include "core/undo_manager.h"
#include "model/data_record.h"
#include "model/field_text.h"
#include "model/project.h"
#include "model/prototypes.h"
#include "model/task.h"
#include "model/services/model_services.h"
#include "platform/kernel/module_path.h"
#include "platform/user/message_box.h"
#include "support/project_tasks.h"
#include "support/temp_dir.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace modeltest {

struct ShownBox {
    std::string text;
    std::string caption;
};

class ModelFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program's directory (and its win.ini) is the test's own.
        ::setenv("KW6_HOME", (temp_ / "home").c_str(), 1);
        win::ResetProgramDirectory();
        ForgetInternationalSettings();
        GeneralHeap().SetByteLimit(WindowsFS::kNoLimit);
        RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
        ReleaseMemoryReserve();
        ASSERT_TRUE(InitMemoryReserve());
        manager_ = std::make_unique<UndoManager>(levels_, unlimited_);
        previousHook_ = win::SetMessageBoxHook([this](win::HWND, const char* text, const char* caption, win::UINT) {
            boxes_.push_back({text ? text : "", caption ? caption : ""});
            return int16_t(win::IDOK);
        });
        calendar_ = std::make_unique<Calendar>("Default");
        DefaultCalendarCell() = calendar_.get();
        RegisterModelServices();
        ASSERT_TRUE(CreatePrototypeRecords());
        OpenProjects() = &projects_;
        project_ = new Project();
        ASSERT_NE(project_, nullptr);
        project_->startDate = MakeDateTime(2026, 1, 5, 8, 0);
        projects_.Add(project_);
    }

    void TearDown() override
    {
        // The history goes first: its records point into the tasks.
        manager_.reset();
        testsupport::FreeSheetTasks(*project_);
        projects_.UnlinkWithoutUndo(project_);
        delete project_;
        OpenProjects() = nullptr;
        DestroyPrototypeRecords();
        DefaultCalendarCell() = nullptr;
        GetModelServices() = ModelServices{};
        win::SetMessageBoxHook(previousHook_);
        ReleaseMemoryReserve();
        ::unsetenv("KW6_HOME");
        win::ResetProgramDirectory();
        ForgetInternationalSettings();
    }

    // A task at the end of the project, with `minutes` of work from the project's start,
    // built without undo.
    Task* AddTask(const char* name, int32_t minutes = 0)
    {
        manager_->Suspend();
        Task* task = new Task(project_);
        project_->AppendTask(task);
        task->taskName = name;
        task->taskNumber = ++lastNumber_;
        task->schedStart = task->remainingStart = task->linkStart = project_->startDate;
        task->ownAssignment.SetTotalMinutes(minutes);
        task->schedFinish =
            minutes > 0 ? calendar_->AddWorkingMinutes(task->schedStart, minutes, false) : task->schedStart;
        task->ResetCaches();
        manager_->Resume();
        return task;
    }

    UndoManager& manager() { return *manager_; }
    Calendar& calendar() { return *calendar_; }
    const std::vector<ShownBox>& boxes() const { return boxes_; }

    std::string Text(DataRecord& record, int16_t index)
    {
        char text[kFieldTextBuffer];
        record.FieldText(index, text, 0);
        return text;
    }

    testsupport::TempDir temp_;
    int32_t levels_ = 0;
    uint8_t unlimited_ = 0;
    Project* project_ = nullptr;

private:
    std::unique_ptr<UndoManager> manager_;
    std::unique_ptr<Calendar> calendar_;
    ProjectList projects_;
    win::MessageBoxHook previousHook_;
    std::vector<ShownBox> boxes_;
    int16_t lastNumber_ = 0;
};

}  // namespace modeltest
