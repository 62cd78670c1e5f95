/*
 * Keeps a list of pointers to compiled modules and answers lookups by walking it from newest to
 * oldest, so a later module shadows an earlier one. Strings go another way, through an index with
 * one slot per 16-bit id that is rebuilt at the first lookup after the list changes. Registering
 * and unregistering change the list first, then drop that index and raise the generation count.
 * Results point into the modules' own tables, so a module must outlive its registration and every
 * pointer found in it.
 */
#include "platform/kernel/resources.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <strings.h>
#include <mutex>
#include <vector>

namespace win {

namespace {

// The registered modules, oldest first; searched from the back.
std::vector<const ResourceModule*>& Modules()
{
    // Built on first use, so a module may register during static initialisation, whatever order
    // the program's files are initialised in.
    static std::vector<const ResourceModule*> modules;
    return modules;
}

bool NamesMatch(const ResourceName& a, const ResourceName& b)
{
    // When either side lacks a text, both must lack it and the ids decide: {5, null} does not
    // match {0, "FIVE"}.
    if (!a.name || !b.name)
        return !a.name && !b.name && a.id == b.id;
    return ::strcasecmp(a.name, b.name) == 0;
}

template <typename Table>
const Table* FindNamed(const Table* table, uint16_t count, const ResourceName& name)
{
    // A null table counts as empty whatever its count says.
    for (uint16_t i = 0; table && i < count; ++i) {
        if (NamesMatch(table[i].name, name))
            return &table[i];
    }
    return nullptr;
}

// Every string id's entry in the registered modules (the newest module's where several hold
// it), made at the first lookup after the modules changed: the program looks strings up by
// the thousand (field names, messages, settings keys), and each lookup is then one step.
class StringIndex {
public:
    const StringResource* Find(uint16_t id)
    {
        // This acquire pairs with the release store below: a thread that reads true also sees the
        // filled entries and needs no mutex.
        if (!current_.load(std::memory_order_acquire)) {
            const std::lock_guard<std::mutex> lock(mutex_);
            // Another thread may have rebuilt the index while this one waited for the mutex.
            if (!current_.load(std::memory_order_relaxed)) {
                // Cleared first, or ids of an unregistered module would still point into its
                // table. The loops below overwrite, so the last write for an id wins; that is why
                // entries run backwards within a module.
                entries_.fill(nullptr);
                // Newer modules over older ones; within a module its first entry of an id.
                for (const ResourceModule* module : Modules())
                    for (uint32_t i = module->strings ? module->stringCount : 0; i > 0; --i)
                        entries_[module->strings[i - 1].id] = &module->strings[i - 1];
                current_.store(true, std::memory_order_release);
            }
        }
        return entries_[id];
    }
    // Only marks the index stale; the old entries stay in place until the next Find refills them.
    void Forget() { current_.store(false, std::memory_order_release); }

private:
    std::mutex mutex_;
    std::atomic<bool> current_{false};
    // One slot for every uint16_t value, so Find needs no range check; null means no module has
    // the id.
    std::array<const StringResource*, 0x10000> entries_{};
};

StringIndex& Strings()
{
    static StringIndex index;
    return index;
}

std::atomic<uint64_t>& Generation()
{
    static std::atomic<uint64_t> generation{0};
    return generation;
}

bool CheckMenuItems(const MenuItemResource* items, uint16_t count, int depth, std::string& problem)
{
    if (count && !items) {
        problem = "a menu has no items table";
        return false;
    }
    // The top items are depth 0, so sixteen levels of popups below them pass and a seventeenth
    // fails. The limit also ends the recursion if a popup's table leads back to itself.
    if (depth > 16) {
        problem = "menus nest too deeply";
        return false;
    }
    for (uint16_t i = 0; i < count; ++i) {
        const MenuItemResource& item = items[i];
        if (!item.text) {
            problem = "a menu item has no text";
            return false;
        }
        // The nested table is looked at only for popups; in other items it is ignored.
        if ((item.flags & MenuItemResource::Popup) && !CheckMenuItems(item.items, item.count, depth + 1, problem))
            return false;
    }
    return true;
}

bool CheckModule(const ResourceModule& module, std::string& problem)
{
    const std::string where = std::string(module.scriptName ? module.scriptName : "?") + ": ";
    auto fail = [&](const char* what) {
        problem = where + what;
        return false;
    };
    // Checked before the loops below, which index the tables by their counts without testing the
    // pointers again.
    if ((module.stringCount && !module.strings) || (module.menuCount && !module.menus) ||
        (module.acceleratorCount && !module.accelerators) || (module.dialogCount && !module.dialogs) ||
        (module.fileCount && !module.files))
        return fail("a table is missing");
    for (uint16_t i = 0; i < module.stringCount; ++i) {
        const StringResource& entry = module.strings[i];
        // The NUL is expected exactly at text[length]: "abc" with length 3 passes, with length 2
        // it fails. Earlier NULs are allowed.
        if (!entry.text || entry.text[entry.length] != '\0')
            return fail("a string is damaged");
        // Ids must rise strictly, so a repeated id (10, 10) is refused just as a falling one (10,
        // 9) is.
        if (i > 0 && module.strings[i - 1].id >= entry.id)
            return fail("the strings are out of order");
    }
    for (uint16_t i = 0; i < module.menuCount; ++i) {
        std::string menuProblem;
        if (!CheckMenuItems(module.menus[i].items, module.menus[i].count, 0, menuProblem))
            return fail(menuProblem.c_str());
    }
    for (uint16_t i = 0; i < module.acceleratorCount; ++i) {
        if (module.accelerators[i].count && !module.accelerators[i].entries)
            return fail("an accelerator table has no entries");
    }
    for (uint16_t i = 0; i < module.dialogCount; ++i) {
        const DialogResource& dialog = module.dialogs[i];
        // A dialog without a caption must hold an empty text here, not null.
        if (!dialog.caption || (dialog.count && !dialog.items))
            return fail("a dialog is damaged");
        for (uint16_t k = 0; k < dialog.count; ++k) {
            // Only the class is required: a control's text may be null, with textId used instead.
            if (!dialog.items[k].className)
                return fail("a dialog control has no class");
        }
    }
    for (uint16_t i = 0; i < module.fileCount; ++i) {
        if (module.files[i].size && !module.files[i].data)
            return fail("a picture has no data");
    }
    return true;
}

}  // namespace

int16_t LoadString(HINSTANCE /*instance*/, UINT id, char* buffer, int16_t size)
{
    if (!buffer || size < 1)
        return 0;
    const StringResource* entry = FindStringResource(id);
    if (!entry) {
        buffer[0] = '\0';
        return 0;
    }
    // One byte is kept for the NUL: length 5 with size 4 copies 3 bytes and ends the buffer at
    // index 3. The size test above keeps size - 1 from going negative.
    const size_t copied = std::min<size_t>(entry->length, size_t(size - 1));
    std::memcpy(buffer, entry->text, copied);
    buffer[copied] = '\0';
    return int16_t(copied);
}

void RegisterResourceModule(const ResourceModule& module)
{
    // A module already present keeps its place in the search order; it does not become the newest.
    // The index is dropped and the count moves all the same.
    if (!IsResourceModuleRegistered(module))
        Modules().push_back(&module);
    Strings().Forget();
    Generation().fetch_add(1, std::memory_order_acq_rel);
}

void UnregisterResourceModule(const ResourceModule& module)
{
    auto& modules = Modules();
    // Modules are told apart by address, not by contents. One that was never registered leaves the
    // list as it was.
    modules.erase(std::remove(modules.begin(), modules.end(), &module), modules.end());
    Strings().Forget();
    Generation().fetch_add(1, std::memory_order_acq_rel);
}

uint64_t ResourceModulesGeneration() { return Generation().load(std::memory_order_acquire); }

bool IsResourceModuleRegistered(const ResourceModule& module)
{
    const auto& modules = Modules();
    return std::find(modules.begin(), modules.end(), &module) != modules.end();
}

// The result is a number carried in a pointer and must never be read through; id 0 gives a null
// pointer on the usual platforms.
const char* MAKEINTRESOURCE(uint16_t id) { return reinterpret_cast<const char*>(uintptr_t(id)); }

// A null pointer falls below the bound too, so ResourceNameOf turns it into id 0 instead of
// reading it.
bool IS_INTRESOURCE(const char* nameOrId) { return reinterpret_cast<uintptr_t>(nameOrId) < 0x10000; }

ResourceName ResourceNameOf(const char* nameOrId)
{
    if (IS_INTRESOURCE(nameOrId))
        return ResourceName{uint16_t(reinterpret_cast<uintptr_t>(nameOrId)), nullptr};
    // "#123" names the id 123, as Windows reads it.
    if (nameOrId[0] == '#' && nameOrId[1] != '\0') {
        uint32_t id = 0;
        const char* p = nameOrId + 1;
        // Stopping once id passes 0xFFFF keeps the 32-bit sum from wrapping. "#65536" ends with id
        // 65536 and "#12a" stops at the letter; both stay text names.
        while (*p >= '0' && *p <= '9' && id <= 0xFFFF)
            id = id * 10 + uint32_t(*p++ - '0');
        if (*p == '\0' && id <= 0xFFFF)
            return ResourceName{uint16_t(id), nullptr};
    }
    // The text is not copied, so it must live as long as the returned name is used.
    return ResourceName{0, nameOrId};
}

const StringResource* FindStringResource(uint16_t id) { return Strings().Find(id); }

const MenuResource* FindMenuResource(ResourceName name)
{
    const auto& modules = Modules();
    for (auto it = modules.rbegin(); it != modules.rend(); ++it) {
        if (const MenuResource* found = FindNamed((*it)->menus, (*it)->menuCount, name))
            return found;
    }
    return nullptr;
}

const AcceleratorTableResource* FindAcceleratorResource(ResourceName name)
{
    const auto& modules = Modules();
    for (auto it = modules.rbegin(); it != modules.rend(); ++it) {
        if (const AcceleratorTableResource* found = FindNamed((*it)->accelerators, (*it)->acceleratorCount, name))
            return found;
    }
    return nullptr;
}

const DialogResource* FindDialogResource(ResourceName name)
{
    const auto& modules = Modules();
    for (auto it = modules.rbegin(); it != modules.rend(); ++it) {
        if (const DialogResource* found = FindNamed((*it)->dialogs, (*it)->dialogCount, name))
            return found;
    }
    return nullptr;
}

const FileResource* FindFileResource(uint16_t type, ResourceName name)
{
    const auto& modules = Modules();
    for (auto it = modules.rbegin(); it != modules.rend(); ++it) {
        const ResourceModule& module = **it;
        for (uint16_t i = 0; module.files && i < module.fileCount; ++i) {
            // Bitmaps, icons and cursors share one table, so the type must match as well as the
            // name.
            if (module.files[i].type == type && NamesMatch(module.files[i].name, name))
                return &module.files[i];
        }
    }
    return nullptr;
}

bool CheckResourceModules(std::string* problem)
{
    std::string found;
    for (const ResourceModule* module : Modules()) {
        // Stops at the first damaged module, oldest first; the caller's text is left alone when
        // all pass.
        if (!CheckModule(*module, found)) {
            if (problem)
                *problem = found;
            return false;
        }
    }
    return true;
}

}  // namespace win
