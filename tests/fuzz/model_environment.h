// What the model's readers need, made once for a harness's process: the program's directory
// in the harness's own folder, the memory reserve, the default calendar, the model's services
// and the prototype records. Nothing records undo.
#pragma once

#include "calendar/calendar.h"
#include "core/private_heaps.h"
#include "fuzz/fuzz_support.h"
#include "model/field_text.h"
#include "model/project.h"
#include "model/prototypes.h"
#include "model/services/model_services.h"
#include "model/task.h"
#include "platform/user/message_box.h"
#include "support/project_tasks.h"

#include <cstdlib>
#include <memory>

namespace fuzzsupport {

class ModelEnvironment {
public:
    static ModelEnvironment& Get()
    {
        static ModelEnvironment environment;
        return environment;
    }
    Calendar& DefaultCalendar() { return *calendar_; }

    ModelEnvironment(const ModelEnvironment&) = delete;
    ModelEnvironment& operator=(const ModelEnvironment&) = delete;

private:
    ModelEnvironment()
    {
        FuzzFolder::Get();
        win::SetMessageBoxHook([](win::HWND, const char*, const char*, win::UINT) { return int16_t(win::IDOK); });
        if (!InitMemoryReserve())
            std::abort();
        calendar_ = std::make_unique<Calendar>("Default");
        DefaultCalendarCell() = calendar_.get();
        RegisterModelServices();
        if (!CreatePrototypeRecords())
            std::abort();
    }
    ~ModelEnvironment()
    {
        DestroyPrototypeRecords();
        DefaultCalendarCell() = nullptr;
        ReleaseMemoryReserve();
    }

    std::unique_ptr<Calendar> calendar_;
};

// Frees a project that a reader made, with its tasks.
inline void FreeProject(Project* project)
{
    if (!project)
        return;
    testsupport::FreeSheetTasks(*project);
    delete project;
}

}  // namespace fuzzsupport
