// Every undo group name in the registry has its text in the program's string table, so the
// Edit menu never shows an empty "Undo".
#include "core/change_codes.h"
#include "core/res_message.h"
#include "res/program_resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(UndoGroupNames, EveryNameHasItsTextInTheStringTable)
{
    RegisterProgramResources();
    std::vector<uint16_t> ids{undo_group_names::kIndentResource,    undo_group_names::kUndentResource,
                              undo_group_names::kSummarizeResource, undo_group_names::kUnsummarizeResource,
                              undo_group_names::kSummarizeToLevel,  undo_group_names::kDeleteCalendar,
                              undo_group_names::kEditField};
    for (uint16_t id : undo_group_names::kDeriveOutlineNames)
        ids.push_back(id);
    for (uint16_t id : undo_group_names::kDeriveCodeNames)
        ids.push_back(id);
    for (uint16_t id : ids) {
        char text[64] = "";
        LoadResString(id, text, int16_t(sizeof text));
        EXPECT_GT(std::strlen(text), 0u) << "string " << id;
    }
}
