// The world of the resource-records harness, made once: a resource table with one resource,
// a task on the standard calendar and a calendar pool holding it. The first byte of an input
// names the record its other bytes are.
#pragma once

#include "core/core_window_calls.h"
#include "fuzz/fuzz_support.h"
#include "model/task.h"
#include "platform/user/message_box.h"
#include "resource/assignment.h"
#include "resource/resource.h"
#include "resource/resource_fixtures.h"
#include "resource/resource_table.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace fuzzsupport {

enum class ResourceRecord : uint8_t { Resource, Table, Dated, Remaining, AssignmentByResId, OwnAssignment, Count };

inline constexpr int16_t kResourceFileVersion = 60;

class ResourceWorld {
public:
    static ResourceWorld& Get()
    {
        static ResourceWorld world;
        return world;
    }
    restest::TestPool pool;
    restest::TestOwner owner;
    Calendar week = restest::StandardCalendar(true, true);
    ResourceTable table;
    Resource* ann = nullptr;
    std::unique_ptr<Task> task;

    ResourceWorld(const ResourceWorld&) = delete;
    ResourceWorld& operator=(const ResourceWorld&) = delete;

private:
    ResourceWorld()
    {
        FuzzFolder::Get();
        InstallCoreWindowCalls();
        win::SetMessageBoxHook([](win::HWND, const char*, const char*, win::UINT) { return int16_t(win::IDOK); });
        ResourceTable::SetGlobal(&table);
        if (!CreateUnassignedResource())
            std::abort();
        SetCreateMissingResourceAnswer(0);
        pool.Intern(week);
        owner.pool = &pool;
        owner.calendar = &week;
        task = std::make_unique<Task>(nullptr);
        task->calendar = &week;
        task->remainingStart = restest::At(restest::Monday, 8);
        ann = new Resource();
        ann->name = "Ann";
        ann->number = 1;
        ann->cost = 0.5;
        table.Append(ann);
    }
    ~ResourceWorld()
    {
        task.reset();
        DestroyUnassignedResource();
        ResourceTable::SetGlobal(nullptr);
    }
};

}  // namespace fuzzsupport
