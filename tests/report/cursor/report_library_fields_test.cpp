// The report fields that name the current file of each setup library: libraries saved to
// files of their own show those files' names; a library with no file loaded shows nothing.
#include "tests/files/file_kinds_fixture.h"

#include "report/record_cursor.h"
#include "report/record_kinds.h"
#include "report/report_cell.h"
#include "report/report_cell_output.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ReportLibraryFieldsTest : public filestest::FileKindsFixture {
protected:
    std::string FieldText(int16_t field)
    {
        RecordCursor cursor(2);
        ReportCell cell(RecordKind::Report, field);
        return CellContentText(cursor, cell, CellOutputContext{});
    }
};

TEST_F(ReportLibraryFieldsTest, EachLibraryFieldNamesItsLibrarysCurrentFile)
{
    struct Library {
        int16_t field;
        int16_t kind;
        const char* file;
    };
    // Filter, formula, graph and batch libraries saved where the user chose; the calendar
    // library in its own file.
    const Library saved[] = {{16, FileKindId::Filters, "PLANT.FLT"},
                             {17, FileKindId::Calendars, "PLANT.CAL"},
                             {18, FileKindId::Formulas, "PLANT.FRM"},
                             {19, FileKindId::Graphs, "PLANT.GRF"},
                             {22, FileKindId::Batch, "PLANT.BCH"}};
    for (const Library& each : saved)
        EXPECT_EQ(FieldText(each.field), "") << "nothing loaded yet: field " << each.field;
    for (const Library& each : saved) {
        ASSERT_EQ(Kind(each.kind).Save(Path(each.file).c_str(), true, 0), FileKindResult::Done) << each.file;
    }
    for (const Library& each : saved)
        EXPECT_EQ(FieldText(each.field), Path(each.file)) << "field " << each.field;
    // The header/footer and report libraries keep files of their own, none loaded here.
    EXPECT_EQ(FieldText(20), "");
    EXPECT_EQ(FieldText(21), "");
    // Past the last library field the text is empty.
    EXPECT_EQ(FieldText(23), "");
}

}  // namespace
