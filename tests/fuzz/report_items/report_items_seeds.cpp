// Seeds: a body with a project loop around a task loop and rows of text, field and
// assignment cells, a time-scaled body with period and total cells, and a page header,
// written by the items' own writers.
#include <string>

#include "report/record_kinds.h"
#include "report_items_world.h"

namespace {

using namespace reportitemsfuzz;
namespace K = RecordKind;

// Composes three harness inputs as byte strings, each two option bytes followed by items in the
// order the reader meets them, and stores them as seeds. The item helpers write an object's state
// at the moment of the call, so properties and borders are set before the strings are put
// together, and one line or block object can serve several times.
ReportCell Cell(uint32_t kind, int16_t field, int16_t role = 1)
{
    ReportCell cell(kind, field);
    cell.SetColumnRole(role);
    return cell;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    ReportItemsWorld::Get();
    ReportLine line;
    ReportBlock projects(K::Project);
    ReportBlock tasks(K::Task);
    ReportLine boxed;
    boxed.SetProperty(ReportProperty::Bold, 1);
    ReportCell bold = Cell(K::Task, 1);
    bold.SetPropertyValue(ReportProperty::Bold, 1);
    bold.SetAllBorders();
    ReportCell cumulative = Cell(K::Assignment, 9, 2);
    cumulative.SetCumulative(1);
    cumulative.SetAssignmentClass(2);

    // The option bytes come from a literal that ends at its first zero, so neither may be 0. The
    // two closes leave the task and then the project block, which puts the last line in the root.
    const std::string body = std::string("\x05\x04") + LineItem(line) + CellItem(Cell(K::Text, 0)) +
                             BlockItem(projects) + LineItem(line) + CellItem(Cell(K::Project, 1)) + BlockItem(tasks) +
                             LineItem(boxed) + CellItem(bold) + CellItem(Cell(K::Notes, 2)) + CloseItem() +
                             CloseItem() + LineItem(line) + CellItem(Cell(K::Report, 7));
    // Option byte 0x05 has bit 0 set, which turns the time scale on.
    const std::string timeScaled = std::string("\x04\x05") + BlockItem(tasks) + LineItem(line) +
                                   CellItem(Cell(K::Task, 1)) + CellItem(Cell(K::Report, 7, 2)) + CellItem(cumulative) +
                                   CellItem(Cell(K::Task, 5, 3)) + CloseItem();
    // 0x10 selects kind 1 + 1 % 3 = 2, where the other two seeds get kind 1.
    const std::string header = std::string("\x05\x10") + LineItem(line) + CellItem(Cell(K::Report, 1)) +
                               LineItem(line) + CellItem(Cell(K::Project, 0));
    return fuzzsupport::WriteSeed(argv[1], "body", body) &&
                   fuzzsupport::WriteSeed(argv[1], "time-scaled", timeScaled) &&
                   fuzzsupport::WriteSeed(argv[1], "header", header)
               ? 0
               : 1;
}
