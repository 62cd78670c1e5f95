/*
 * Looks up and merges two sets of command rows: the rows registered at run time, shared by every
 * table, and the rows a CommandTable was built with. Lookups search the registered rows first, so
 * a registration overrides without touching the table's own rows, and removing it uncovers them
 * again. A row pointer that a lookup takes from the registered set holds only until the next
 * RegisterCommand, which may move the rows.
 */
#include "frame/command_table.h"

#include <algorithm>
#include <utility>

#include "model/project_list.h"

namespace {

std::vector<CommandRow>& Registered()
{
    // A function static is built on first call, so registering works even during static
    // initialisation.
    static std::vector<CommandRow> rows;
    return rows;
}

// Whether two rows stand for the same command: the same item, or button-only rows of the
// same button.
bool SameCommand(const CommandRow& a, const CommandRow& b)
{
    // Item 5 with button 9 and a button-only row of button 9 are therefore different commands,
    // although they share the button.
    if (a.item != 0 || b.item != 0)
        return a.item == b.item;
    return a.button == b.button;
}

// The first row whose field (its item or its button) is the id.
const CommandRow* Find(const std::vector<CommandRow>& rows, uint16_t CommandRow::*field, uint16_t id)
{
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const CommandRow& r) { return r.*field == id; });
    return found == rows.end() ? nullptr : &*found;
}

const CommandRow* FindInForce(const std::vector<CommandRow>& own, uint16_t CommandRow::*field, uint16_t id)
{
    // Zero means "none" in a row; searched for, it would match the first row that lacks that
    // field.
    if (id == 0)
        return nullptr;
    if (const CommandRow* row = Find(Registered(), field, id))
        return row;
    return Find(own, field, id);
}

}  // namespace

bool WithActiveProject(const MainFrame&, uint16_t)
{
    const ProjectList* projects = OpenProjects();
    return projects && projects->active;
}

bool EnabledByTheFocusedView(const MainFrame&, uint16_t) { return false; }

CommandTable::CommandTable(std::vector<CommandRow> ownRows) : own_(std::move(ownRows)) {}

const CommandRow* CommandTable::ForItem(uint16_t item) const { return FindInForce(own_, &CommandRow::item, item); }

const CommandRow* CommandTable::ForButton(uint16_t button) const
{
    return FindInForce(own_, &CommandRow::button, button);
}

std::vector<CommandRow> CommandTable::Rows() const
{
    std::vector<CommandRow> rows = Registered();
    // The test runs against the growing list, so an own row repeating an earlier own row is
    // dropped as well.
    for (const CommandRow& row : own_)
        if (std::none_of(rows.begin(), rows.end(), [&row](const CommandRow& r) { return SameCommand(r, row); }))
            rows.push_back(row);
    return rows;
}

void RegisterCommand(const CommandRow& row)
{
    if (row.item == 0 && row.button == 0)
        return;
    std::vector<CommandRow>& rows = Registered();
    // Erasing before the append keeps one row per command and puts a replacement last; without an
    // action only the erasure remains.
    std::erase_if(rows, [&row](const CommandRow& r) { return SameCommand(r, row); });
    if (row.action)
        rows.push_back(row);
}

const std::vector<CommandRow>& RegisteredCommands() { return Registered(); }
