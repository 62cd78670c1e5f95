// The default widths of the Task List's columns: each column at its field's default width shows
// its whole title and the whole text of a date with a time; a width the planner sets is kept.
#include <gtest/gtest.h>

#include "model/field_descriptor.h"
#include "model/prototypes.h"
#include "tests/grid/tasks/task_sheet_fixture.h"

namespace {

using namespace tasksheettest;

// The cell's text stands 3 pixels inside each border.
constexpr int32_t kTextMargins = 6;

TEST_F(TaskSheetTest, EveryDefaultColumnShowsItsWholeTitleAndADateWithATimeWhole)
{
    // Dates shown with their time of day (the fixture puts the preferences back).
    GetGlobalPreferences().timeWithDate = 1;
    Project& project = ProjectOf(2);
    Task& second = *project.firstSheet->nextInSheet;
    // A start late in the day: its text has the time.
    second.schedStart = MakeDateTime(1993, 12, 28, 16, 30);
    TaskListSheet& sheet = ShowTaskList();
    for (int32_t column = 0; column < sheet.ColumnCount(); ++column) {
        if (sheet.ColumnFieldId(column) < 0)
            continue;
        std::string title;
        FontEntry* font = sheet.ColumnTitle(column, title);
        SCOPED_TRACE(title);
        EXPECT_GE(sheet.ColumnWidth(column), sheet.TextSizeInFont(font, title.c_str()).Width() + kTextMargins);
    }
    const int32_t start = ColumnOf(TaskField::SchedStart);
    const std::string text = Cell(1, TaskField::SchedStart);
    ASSERT_NE(text.find(':'), std::string::npos) << text;
    EXPECT_GE(sheet.ColumnWidth(start),
              sheet.TextSizeInFont(sheet.CellFontOrDefault(1, start), text.c_str()).Width() + kTextMargins)
        << text;
}

TEST_F(TaskSheetTest, AColumnWidthTheUserSetsIsKeptEvenBelowItsTitle)
{
    (void)ProjectOf(1);
    TaskListSheet& sheet = ShowTaskList();
    const int32_t number = ColumnOf(TaskField::TaskNumber);
    ASSERT_TRUE(sheet.SetColumnWidth(number, 20));
    EXPECT_NEAR(sheet.ColumnWidth(number), 20, 1);
}

}  // namespace
