// The executable's resources as compiled from its resource scripts by the resource compiler.
// The compiled tables of a module are registered once (the program's own at start-up, a
// test's by the test); lookups search the registered tables, the most recently registered
// module first, so that a test's own module shadows the program's.
//
// The program's modules (res/*.rc) are registered by the target kw6_resources itself when it
// is linked: see res/program_resources.h.
#pragma once

#include "platform/kernel/resource_tables.h"
#include "platform/kernel/win_types.h"

#include <cstdint>
#include <string>

namespace win {

// Copies STRING resource id into buffer (at most size - 1 characters, NUL-ended) and returns
// the number of characters copied; 0 and an empty buffer for a missing id. A null buffer or
// a size below 1 copies nothing and gives 0.
int16_t LoadString(HINSTANCE instance, UINT id, char* buffer, int16_t size);

// Registering the compiled modules. Registering a module twice keeps one registration.
void RegisterResourceModule(const ResourceModule& module);
void UnregisterResourceModule(const ResourceModule& module);
bool IsResourceModuleRegistered(const ResourceModule& module);
// A count that moves whenever a module is registered or unregistered: whoever keeps what it
// made from resource texts makes it again once the count has moved.
uint64_t ResourceModulesGeneration();

// Registers a module for the life of the object (tests use it for their own fixtures).
class ScopedResourceModule {
public:
    explicit ScopedResourceModule(const ResourceModule& module) : module_(module) { RegisterResourceModule(module_); }
    ~ScopedResourceModule() { UnregisterResourceModule(module_); }
    ScopedResourceModule(const ScopedResourceModule&) = delete;
    ScopedResourceModule& operator=(const ScopedResourceModule&) = delete;

private:
    const ResourceModule& module_;
};

// Resource names as Windows passes them: a pointer whose value is below 0x10000 carries an
// id (MAKEINTRESOURCE), anything else points to a NUL-ended name.
const char* MAKEINTRESOURCE(uint16_t id);
bool IS_INTRESOURCE(const char* nameOrId);
ResourceName ResourceNameOf(const char* nameOrId);
inline ResourceName ResourceNameOf(uint16_t id) { return ResourceName{id, nullptr}; }

// Lookups of the registered modules; null when there is no such resource. Text names match
// without regard to case; an id never matches a text name.
const StringResource* FindStringResource(uint16_t id);
const MenuResource* FindMenuResource(ResourceName name);
const AcceleratorTableResource* FindAcceleratorResource(ResourceName name);
const DialogResource* FindDialogResource(ResourceName name);
// type is RT_BITMAP, RT_ICON or RT_CURSOR.
const FileResource* FindFileResource(uint16_t type, ResourceName name);

// Checks that every registered module is whole: tables present where their counts say,
// strings sorted and NUL-ended, menus and dialogs with their items. Used by the start-up
// check of the program's resources. On failure, problem (when given) says what is wrong.
bool CheckResourceModules(std::string* problem = nullptr);

}  // namespace win
