// The Cell Format dialog's Type, Field and Format lists in every place a cell can stand, on the
// model's real record prototypes and filter lists: the types the loops around the cell offer,
// the fields of the chosen type with the id each entry gives the cell, and the formats of the
// chosen field; and, for every field of every kind offered, that the entry chosen is the
// field the cell then names and the entry a new dialog selects.
#include "report/cell_format_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "draw/font_face.h"
#include "draw/font_pool.h"
#include "draw/fonts_pictures/font_fixture.h"
#include "files/services/files_services.h"
#include "filters/built_in_filters.h"
#include "filters/filter.h"
#include "filters/filter_list.h"
#include "filters/services/filter_services.h"
#include "filters/services/install_filter_services.h"
#include "model/data_record.h"
#include "model/field_text.h"
#include "model/project_fields.h"
#include "model/prototypes.h"
#include "model/services/model_services.h"
#include "model/task.h"
#include "model/task_fields.h"
#include "report/record_kinds.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_item.h"
#include "report/report_line.h"
#include "report/report_settings.h"
#include "resource/assignment_fields.h"
#include "resource/assignment_prototypes.h"
#include "resource/resource.h"
#include "resource/resource_fields.h"
#include "tests/report/dialogs/report_dialog_fixture.h"

namespace reportdialogtest {
namespace {

namespace ids = cell_format_ids;
namespace K = RecordKind;

// Both units are nonzero because the case table uses a unit of 0 to mean a report without a time
// scale.
constexpr int16_t kDay = 2;
constexpr int16_t kHour = 1;

// Prepares the shared state the dialog draws on (record prototypes, filter lists, report settings,
// one font face) and owns the report tree whose cell is edited. A dialog made on a cell must be
// gone before CellIn is called again, since that call frees the old tree.
class CellFormatListsTest : public ReportDialogTest {
protected:
    void SetUp() override
    {
        ReportDialogTest::SetUp();
        ResetReportContext();
        // A copy of the whole services table, taken before one entry is replaced by a function
        // that does nothing. TearDown puts the copy back.
        savedFiles_ = GetFilesServices();
        GetFilesServices().markSetupFileChanged = [](uint16_t) {};
        // The address of a fixture member is stored here, so TearDown must clear it before the
        // fixture is destroyed.
        DefaultCalendarCell() = &calendar_;
        RegisterModelServices();
        // A failed assertion here ends SetUp and the test body is skipped, but TearDown still runs
        // and so must cope with a half-built state.
        ASSERT_TRUE(CreatePrototypeRecords());
        ASSERT_TRUE(CreateResourcePrototypes());
        ASSERT_TRUE(CreateAssignmentPrototypes());
        // The next line calls an entry of the table that this call fills, so the two cannot change
        // places.
        InstallFilterServices();
        GetFilterServices().createFilterLists();
        ASSERT_NE(TaskFilterList(), nullptr);
        // A filter of the user's: its field's index follows the filter's number, not its place.
        Filter* late = TaskFilterList()->Add(std::make_unique<Filter>("Late", 0, nullptr));
        ASSERT_NE(late, nullptr);
        DataRecord& task = *GetPrototypes().taskTemplate;
        // A filter's field index is the number of fixed task fields plus the filter's id. With 90
        // fixed fields and id 12, say, it would be 102, wherever the list shows it.
        lateField = int16_t(task.FixedFieldCount() + late->Id());
        // If index and place were equal, a dialog that gave the cell the list position in place of
        // the field index would pass unnoticed.
        ASSERT_NE(task.FieldPosition(lateField), lateField) << "the fixture must tell index from place";
        // The settings are handed over by address, so what UseTimeScale changes later needs no
        // second call.
        SetCurrentReportSettings(&settings);
        // The pool has to exist before TheFontPool() is used below to give it its list of faces.
        CreateFontPool();
        std::vector<std::unique_ptr<FontFace>> faces;
        faces.push_back(fonttest::MakeFace("Arial", true, false, 96, {{10}}));
        TheFontPool()->SetFontFaceList(false, fonttest::MakeList(false, 96, std::move(faces)));
    }
    void TearDown() override
    {
        // The report goes first, while the font pool, the filter lists and the prototypes it was
        // built on are still there.
        root.reset();
        DestroyFontPool();
        // Called through the table before the table is emptied on the next line. The other way
        // round, the installed entry could no longer be reached.
        GetFilterServices().destroyFilterLists();
        GetFilterServices() = FilterServices{};
        // The prototypes are destroyed in the reverse of the order SetUp created them, and the
        // model services are reset after the last of them.
        DestroyAssignmentPrototypes();
        DestroyResourcePrototypes();
        DestroyPrototypeRecords();
        GetModelServices() = ModelServices{};
        DefaultCalendarCell() = nullptr;
        GetFilesServices() = savedFiles_;
        ResetReportContext();
        ReportDialogTest::TearDown();
    }

    // A report whose blocks loop over the kinds from the outside in, with one cell of the
    // kind and field in a line of the innermost block.
    ReportCell& CellIn(const std::vector<uint32_t>& loops, uint32_t kind, int16_t field)
    {
        // Assigning a new root frees the report of the previous call, so a cell reference returned
        // earlier is no longer valid.
        root = std::make_unique<ReportBlock>(K::Report);
        ReportBlock* inner = root.get();
        for (const uint32_t mask : loops) {
            auto block = std::make_unique<ReportBlock>(mask);
            // The plain pointer is taken before the move, because the unique_ptr is empty
            // afterwards. With loops {Project, Task} the chain becomes report, Project block, Task
            // block, line, cell.
            ReportBlock* added = block.get();
            inner->AddChild(std::move(block), 0);
            inner = added;
        }
        auto line = std::make_unique<ReportLine>();
        auto cell = std::make_unique<ReportCell>(kind, field);
        // Moving the unique_ptr hands over ownership but leaves the cell at its address, so this
        // reference names the cell that now stands in the tree.
        ReportCell& made = *cell;
        line->AddCell(std::move(cell), 0);
        inner->AddChild(std::move(line), 0);
        return made;
    }
    // Sets the unit even when the scale is off, so the unit of an earlier case does not linger in
    // the shared settings.
    void UseTimeScale(bool on, int16_t unit)
    {
        settings.TimeScale().SetOn(on ? 1 : 0);
        settings.TimeScale().SetUnit(unit);
    }
    static std::vector<std::string> Entries(const ComboBox& box)
    {
        std::vector<std::string> entries;
        for (int16_t i = 0; i < box.GetCount(); ++i)
            entries.push_back(box.GetString(i));
        return entries;
    }
    // With nothing selected the result is an empty string, which differs from every type name a
    // case can ask for.
    static std::string Selected(const ComboBox& box)
    {
        const int16_t at = box.GetSelection();
        return at < 0 ? std::string() : box.GetString(at);
    }
    // Chooses the entry of the text in a list, as the user picks it.
    static void Choose(CellFormatDialog& dialog, ComboBox& box, uint16_t id, const std::string& text)
    {
        const std::vector<std::string> entries = Entries(box);
        const auto at = std::find(entries.begin(), entries.end(), text);
        // A fatal assertion in a helper leaves just the helper. The calling test goes on, and its
        // next checks then fail on a field or type that was not chosen.
        ASSERT_NE(at, entries.end()) << text;
        // The distance from the start is the entry's index: the third text in the list gives 2.
        ChooseEntry(dialog, id, int16_t(at - entries.begin()));
    }

    // The dialog told of a click on its button.
    static void Press(const DialogWindow& dialog, uint16_t id)
    {
        // The id travels in the first parameter, the button's window and the click code in the low
        // and high words of the second. SendMessage returns after the dialog has handled it, so
        // the lists can be read straight away.
        win::SendMessage(dialog.Handle(), win::WM_COMMAND, win::WPARAM(id),
                         win::MAKELPARAM(win::WORD(dialog.ControlHandle(id)), win::BN_CLICKED));
    }

    Calendar calendar_{"Default"};
    ReportSettings settings;
    std::unique_ptr<ReportBlock> root;
    // Set in SetUp. The case table is built inside the test body, so it picks up the real index
    // and not this -1.
    int16_t lateField = -1;

private:
    FilesServices savedFiles_;
};

// Each case goes through the lists in the order they depend on each other: the types as the dialog
// opens, then the fields of the chosen type, then the formats of the chosen field.
TEST_F(CellFormatListsTest, EachPlaceOffersItsTypesFieldsAndFormats)
{
    using Names = std::vector<std::string>;
    const Names task = {"Task",  "Project", "Assignment", "Labor Assignment", "Material Assignment", "Other Assignment",
                        "Report"};
    const Names taskResource = {
        "Task",  "Resource", "Project", "Assignment", "Labor Assignment", "Material Assignment", "Other Assignment",
        "Report"};
    // Expected for cells with the period role. The ordinary cell with the time scale on gets the
    // plain task list, so the scale alone does not bring in the cumulative types.
    const Names periodTypes = {"Task",
                               "Project",
                               "Assignment",
                               "Labor Assignment",
                               "Material Assignment",
                               "Other Assignment",
                               "Cumul. Assignment",
                               "Cumul. Labor Assignment",
                               "Cumul. Material Assignment",
                               "Cumul. Other Assignment",
                               "Report"};
    // Where the cell stands and what it is; a time-scale unit of 0 is a report without one.
    struct Where {
        // The members from field onwards have defaults, so a case writes out just as many as it
        // needs. Their order matters, since the cases fill them by position.
        int16_t editorKind;
        std::vector<uint32_t> loops;
        uint32_t kind;
        int16_t field = 0;
        int16_t columnRole = 0;
        uint8_t cumulative = 0;
        int16_t assignmentClass = 0;
        int16_t timeScaleUnit = 0;
    };
    // The user's choice of type (when it is not the one selected) and field, and what it gives.
    struct Choice {
        std::string type;
        std::string field;
        // The value the cell's FieldId() must return, which may differ from the entry's position
        // in the list.
        int16_t fieldId;
    };
    // Left at its defaults, this expects a field without formats: an empty list, a disabled Format
    // control and no selection.
    struct Formats {
        int16_t count = 0;
        std::string first;
        int16_t selected = -1;
    };
    struct Case {
        const char* place;
        Where where;
        Names types;
        // Counted after the case's type has been chosen. The "task and resource" cell opens as a
        // task, yet its 29 is the count for Labor Assignment; a task has 96.
        int16_t fieldCount;
        std::string firstField;
        Choice choice;
        Formats formats;
    };
    const int16_t body = kReportBodyKind;
    // Three patterns run through the cases. Field names carry the type's prefix: "Distribution",
    // "Labor Distribution", "Cumul. Labor Distribution". A linked task's field has its task index
    // plus 3, so "Late" becomes lateField + 3. The period date field keeps one id but reads
    // "Column Date" by the day and "Column Time" by the hour, with different formats, and has none
    // in an ordinary cell.
    const Case cases[] = {
        {"page header",
         {kPageHeaderKind, {}, K::Report},
         {"Report", "Project"},
         22,
         "Report Name",
         {"Report", "Total Pages", 4},
         {}},
        {"page footer",
         {kPageFooterKind, {}, K::Report, 8},
         {"Report", "Project"},
         47,
         "Proj#",
         {"Project", "Project Name", ProjectField::ProjectName},
         {}},
        {"project",
         {body, {K::Project}, K::Project},
         {"Project", "Assignment", "Labor Assignment", "Material Assignment", "Other Assignment", "Report"},
         47,
         "Proj#",
         {"", "Finish Date", ProjectField::FinishDate},
         {}},
        {"task", {body, {K::Project, K::Task}, K::Task}, task, 96, "Task#", {"", "Late", lateField}, {}},
        {"resource",
         {body, {K::Resource}, K::Resource},
         {"Resource", "Assignment", "Labor Assignment", "Material Assignment", "Other Assignment", "Report"},
         33,
         "Res#",
         {"", "Resource Name", ResourceField::ResourceName},
         {}},
        {"task and resource",
         {body, {K::Project, K::Task, K::Resource}, K::Task},
         taskResource,
         29,
         "Labor Distribution",
         {"Labor Assignment", "Labor Total Units", AssignmentField::TotalUnits},
         {10, "1234.56d", 0}},
        {"assignment, money",
         {body, {K::Project, K::Task, K::Resource}, K::Assignment, 7, 0, 0, 1},
         taskResource,
         29,
         "Distribution",
         {"", "Number 1", AssignmentField::Number1},
         {20, "1234.56", 0}},
        {"assignment, text",
         {body, {K::Project, K::Task, K::Resource}, K::Assignment, 7, 0, 0, 1},
         taskResource,
         29,
         "Distribution",
         {"", "Text1", AssignmentField::Text1},
         {}},
        {"assignment, duration",
         {body, {K::Project, K::Task, K::Resource}, K::Assignment, 7, 0, 0, 1},
         taskResource,
         29,
         "Distribution",
         {"", "Rem Dura", AssignmentField::RemDura},
         {10, "1234.56d", 0}},
        {"cumulative, time scale off",
         {body, {K::Project, K::Task}, K::Assignment, 7, 0, 1, 2},
         {"Task", "Project", "Assignment", "Labor Assignment", "Material Assignment", "Other Assignment",
          "Cumul. Labor Assignment", "Report"},
         29,
         "Cumul. Labor Distribution",
         {"", "Cumul. Labor BCWP", AssignmentField::Bcwp},
         {20, "1234.56", 0}},
        {"predecessor",
         {body, {K::Project, K::Task, K::Predecessor}, K::Predecessor},
         {"Task", "Project", "Link", "Report"},
         101,
         "Lead/Lag Calendar",
         {"", "Linked Task Late", int16_t(lateField + 3)},
         {}},
        {"successor",
         {body, {K::Project, K::Task, K::Successor}, K::Task},
         {"Task", "Project", "Link", "Report"},
         101,
         "Lead/Lag Calendar",
         {"Link", "Linked Task Task Name", int16_t(TaskField::TaskName + 3)},
         {}},
        {"period cell",
         {body, {K::Project, K::Task}, K::Report, 0, kPeriodRole, 0, 0, kDay},
         periodTypes,
         17,
         "Report Name",
         {"", "Column Date", kPeriodDateField},
         {11, "31,1,2,..", 6}},
        {"period cell by the hour",
         {body, {K::Project, K::Task}, K::Report, 0, kPeriodRole, 0, 0, kHour},
         periodTypes,
         17,
         "Report Name",
         {"", "Column Time", kPeriodDateField},
         {9, "11am,12pm,1pm,..", 5}},
        {"ordinary cell, time scale on",
         {body, {K::Project, K::Task}, K::Report, 0, 0, 0, 0, kDay},
         task,
         17,
         "Report Name",
         {"", "Column Date", kPeriodDateField},
         {}},
        {"notes",
         {body, {K::Project, K::Task, K::Notes}, K::Notes},
         {"Task", "Project", "Notes", "Report"},
         11,
         "All Notes Lines (Variable)",
         {"", "Exactly 10 Notes Lines", 10},
         {}},
        {"task filter criteria",
         {body, {K::TaskFilter, K::FilterCriterion}, K::FilterCriterion},
         {"Task Filter", "Filter Criterion", "Report"},
         4,
         "Field Name",
         {"", "Value", 2},
         {}},
        {"resource filters",
         {body, {K::ResourceFilter}, K::Text},
         {"Resource Filter", "Report"},
         3,
         "Filter Name",
         {"", "Logic", 2},
         {}},
        {"graph elements",
         {body, {K::Graph, K::GraphElement}, K::Graph},
         {"Graph", "Graph Element", "Report"},
         7,
         "Field",
         {"Graph Element", "Pattern", 4},
         {}},
        {"exception days",
         {body, {K::Calendar, K::ExceptionDay}, K::ExceptionDay},
         {"Calendar", "Exception Day", "Report"},
         3,
         "Exception Date",
         {"", "Exception Ranges", 2},
         {}},
        {"formulas",
         {body, {K::Formula}, K::Formula},
         {"Formula", "Report"},
         4,
         "Formula Name",
         {"", "Formula #", 3},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        const Where& where = c.where;
        // A case without a time scale still passes a real unit, since 0 is a mark of this table
        // and not a unit to store.
        UseTimeScale(where.timeScaleUnit != 0, where.timeScaleUnit ? where.timeScaleUnit : kDay);
        ReportCell& cell = CellIn(where.loops, where.kind, where.field);
        // Role, cumulative flag and assignment class are set before the dialog is made, because
        // the types it offers on opening depend on them.
        cell.SetColumnRole(where.columnRole);
        cell.SetCumulative(where.cumulative);
        cell.SetAssignmentClass(where.assignmentClass);
        CellFormatDialog dialog(frame.get(), cell, where.editorKind);
        // The press comes before the types are compared, so the "resource filters" case is checked
        // as a data cell.
        if (where.kind == K::Text)
            Press(dialog, ids::kDataCell);  // a text cell takes the kind of its loop
        // Compares the whole list, so a wrong order fails as well as a wrong or absent name.
        EXPECT_EQ(Entries(dialog.TypeList()), c.types);
        if (!c.choice.type.empty() && Selected(dialog.TypeList()) != c.choice.type)
            Choose(dialog, dialog.TypeList(), ids::kType, c.choice.type);
        EXPECT_EQ(dialog.FieldList().GetCount(), c.fieldCount);
        EXPECT_EQ(dialog.FieldList().GetString(0), c.firstField);
        Choose(dialog, dialog.FieldList(), ids::kField, c.choice.field);
        // Read from the cell while the dialog is still open, so a choice must reach the cell at
        // once, without an OK.
        EXPECT_EQ(cell.FieldId(), c.choice.fieldId);
        const Formats& formats = c.formats;
        EXPECT_EQ(dialog.FormatList().GetCount(), formats.count);
        // The first entry is read just when one is expected, as an empty list has no entry 0.
        if (formats.count > 0) {
            EXPECT_EQ(dialog.FormatList().GetString(0), formats.first);
        }
        // The call returns an integer, compared with 0 to make a bool. The Format control must be
        // enabled exactly when the case expects formats.
        EXPECT_EQ(win::IsWindowEnabled(dialog.ControlHandle(ids::kFormat)) != 0, formats.count > 0);
        EXPECT_EQ(dialog.FormatList().GetSelection(), formats.selected);
        if (formats.selected >= 0) {
            EXPECT_EQ(cell.FormatIndex(), formats.selected) << "the format a newly chosen field starts with";
        }
    }
}

// A round trip from list entry to cell and back. It fails if either direction maps a field
// wrongly, and also if two entries gave the cell the same field, because a new dialog could select
// just one of them.
TEST_F(CellFormatListsTest, EveryFieldOfferedIsTheOneTheCellNamesAndANewDialogSelects)
{
    struct Case {
        const char* place;
        int16_t editorKind;
        std::vector<uint32_t> loops;
        uint32_t kind;
        uint8_t cumulative;
        // 1 to 4 stand for the types Assignment, Labor, Material and Other Assignment, as the
        // place names below show; cells that are not assignments use 0.
        int16_t assignmentClass;
    };
    const Case cases[] = {
        {"page header report", kPageHeaderKind, {}, K::Report, 0, 0},
        {"page footer project", kPageFooterKind, {}, K::Project, 0, 0},
        {"body report", kReportBodyKind, {K::Project}, K::Report, 0, 0},
        {"project", kReportBodyKind, {K::Project}, K::Project, 0, 0},
        {"task", kReportBodyKind, {K::Project, K::Task}, K::Task, 0, 0},
        {"resource", kReportBodyKind, {K::Resource}, K::Resource, 0, 0},
        {"assignment", kReportBodyKind, {K::Project, K::Task, K::Resource}, K::Assignment, 0, 1},
        {"labor assignment", kReportBodyKind, {K::Project, K::Task, K::Resource}, K::Assignment, 0, 2},
        {"material assignment", kReportBodyKind, {K::Project, K::Task, K::Resource}, K::Assignment, 0, 3},
        {"other assignment", kReportBodyKind, {K::Project, K::Task, K::Resource}, K::Assignment, 0, 4},
        {"cumulative other assignment", kReportBodyKind, {K::Project, K::Task, K::Resource}, K::Assignment, 1, 4},
        {"predecessor", kReportBodyKind, {K::Project, K::Task, K::Predecessor}, K::Predecessor, 0, 0},
        {"link", kReportBodyKind, {K::Project, K::Task, K::Successor}, K::Link, 0, 0},
        {"notes", kReportBodyKind, {K::Project, K::Task, K::Notes}, K::Notes, 0, 0},
        {"standard days", kReportBodyKind, {K::Calendar, K::StandardDay}, K::StandardDay, 0, 0},
        {"graphs", kReportBodyKind, {K::Graph}, K::Graph, 0, 0},
        {"task filters", kReportBodyKind, {K::TaskFilter}, K::TaskFilter, 0, 0},
        {"filter criteria", kReportBodyKind, {K::ResourceFilter, K::FilterCriterion}, K::FilterCriterion, 0, 0},
    };
    UseTimeScale(false, kDay);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        ReportCell& cell = CellIn(c.loops, c.kind, 0);
        cell.SetCumulative(c.cumulative);
        cell.SetAssignmentClass(c.assignmentClass);
        CellFormatDialog dialog(frame.get(), cell, c.editorKind);
        // Copied once before the loop. Choosing a field must leave this list as it is, since the
        // type does not change.
        const std::vector<std::string> fields = Entries(dialog.FieldList());
        // An empty list would let the loop below run zero times and the case pass with nothing
        // checked.
        ASSERT_FALSE(fields.empty());
        for (int16_t entry = 0; entry < int16_t(fields.size()); ++entry) {
            SCOPED_TRACE(fields[size_t(entry)]);
            ChooseEntry(dialog, ids::kField, entry);
            EXPECT_EQ(std::string(cell.Label().Text()), fields[size_t(entry)]);
            // A second dialog on the same cell while the first is open. Nothing is chosen in it,
            // so the cell keeps its field for the comparison.
            CellFormatDialog again(frame.get(), cell, c.editorKind);
            EXPECT_EQ(again.FieldList().GetSelection(), entry) << "field id " << cell.FieldId();
        }
    }
}

}  // namespace
}  // namespace reportdialogtest
