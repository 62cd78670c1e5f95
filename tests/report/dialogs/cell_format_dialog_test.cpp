// The Cell Format dialog operated as a user would on cells of a small report: the types and
// fields offered by the cell's place, Data Cell on a text cell, choosing types and keeping
// field and format, the width in inches or centimetres held to its bounds with a message, the
// picture names with their default extensions, and the font reaching the cell on OK only.
#include "report/cell_format_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/drive_helpers.h"
#include "core/international_settings.h"
#include "core/res_message.h"
#include "draw/font_entry.h"
#include "draw/font_face.h"
#include "draw/font_pool.h"
#include "draw/fonts_pictures/font_fixture.h"
#include "files/services/files_services.h"
#include "platform/kernel/dos_drives.h"
#include "platform/kernel/profile.h"
#include "platform/user/controls.h"
#include "report/record_kinds.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_item.h"
#include "report/report_line.h"
#include "tests/report/dialogs/report_dialog_fixture.h"

namespace reportdialogtest {
namespace {

namespace ids = cell_format_ids;

// Gives the dialog what it reads from global state: an empty report context, file services that do
// nothing on a change, and a font pool with two faces. The cells under test sit in a real block
// tree, because the types the dialog offers depend on the blocks around a cell.
class CellFormatDialogTest : public ReportDialogTest {
protected:
    void SetUp() override
    {
        ReportDialogTest::SetUp();
        ResetReportContext();
        // The services are global, so the whole set is copied before one entry is replaced by a
        // function that does nothing, and TearDown writes the copy back.
        savedFiles_ = GetFilesServices();
        GetFilesServices().markSetupFileChanged = [](uint16_t) {};
        CreateFontPool();
        std::vector<std::unique_ptr<FontFace>> faces;
        // Two faces are needed so that a test can choose a face other than the one a cell already
        // has.
        faces.push_back(fonttest::MakeFace("Arial", true, false, 96, {{10}}));
        faces.push_back(fonttest::MakeFace("Courier New", true, false, 96, {{10}, {12}}));
        TheFontPool()->SetFontFaceList(false, fonttest::MakeList(false, 96, std::move(faces)));
        // Report > Task > Assignment blocks, a line of one text cell in each of the inner two.
        root = std::make_unique<ReportBlock>(RecordKind::Report);
        auto tasks = std::make_unique<ReportBlock>(RecordKind::Task);
        auto assignments = std::make_unique<ReportBlock>(RecordKind::Assignment);
        // The raw pointers are taken before the blocks are moved into their parents. They stay
        // good, as moving a unique_ptr hands over the object without changing its address; the
        // cells live until root is reset.
        taskCell = &AddTextLine(*tasks);
        assignmentCell = &AddTextLine(*assignments);
        tasks->AddChild(std::move(assignments), 0);
        root->AddChild(std::move(tasks), 0);
    }
    void TearDown() override
    {
        // The cells may hold fonts whose faces come from the pool, so the report is destroyed
        // before the pool. The rest is undone with the base class last.
        root.reset();
        DestroyFontPool();
        GetFilesServices() = savedFiles_;
        ResetReportContext();
        ReportDialogTest::TearDown();
    }
    static ReportCell& AddTextLine(ReportBlock& block)
    {
        auto line = std::make_unique<ReportLine>();
        auto cell = std::make_unique<ReportCell>(RecordKind::Text, 0);
        cell->SetText("Name");
        ReportCell& added = *cell;
        line->AddCell(std::move(cell), 0);
        block.AddChild(std::move(line), 0);
        return added;
    }
    static std::vector<std::string> Entries(const ComboBox& box)
    {
        std::vector<std::string> entries;
        for (int16_t i = 0; i < box.GetCount(); ++i)
            entries.push_back(box.GetString(i));
        return entries;
    }
    static void Run(DialogWindow& dialog, UserScript& script)
    {
        // The script has to be started before Show, because its steps run while the dialog is up.
        // A script's last steps must close the dialog, with OK or Escape; steps still left when
        // Show returns are reported as a failure.
        script.Start();
        dialog.Show();
        EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
    }

    std::unique_ptr<ReportBlock> root;
    ReportCell* taskCell = nullptr;
    ReportCell* assignmentCell = nullptr;

private:
    FilesServices savedFiles_;
};

TEST_F(CellFormatDialogTest, ThePlaceOfTheCellDecidesTheTypesOffered)
{
    namespace t = cell_types;
    struct Case {
        const char* name;
        ReportCell* cell;
        int16_t editorKind;
        std::vector<int16_t> types;
    };
    // This cell hangs in no line or block. For a page header the editor kind alone decides, so it
    // needs no surroundings.
    ReportCell headerCell(RecordKind::Report, 0);
    const Case cases[] = {
        {"page header", &headerCell, kPageHeaderKind, {t::kReport, t::kProject}},
        {"a task row", taskCell, kReportBodyKind, {t::kTask, 4, 5, 6, 7, t::kReport}},
        {"an assignment row", assignmentCell, kReportBodyKind, {t::kTask, t::kReport}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellTypesOffered(*c.cell, c.editorKind), c.types) << c.name;
    // A cumulative assignment cell keeps its own Cumul. type with the time scale off.
    taskCell->SetContent(RecordKind::Assignment, 7);
    // As a text cell this one was offered no type 10. Its cumulative assignment content adds the
    // entry, so the type the cell already has is among those offered.
    taskCell->SetCumulative(1);
    taskCell->SetAssignmentClass(3);
    EXPECT_EQ(CellTypesOffered(*taskCell, kReportBodyKind),
              (std::vector<int16_t>{t::kTask, 4, 5, 6, 7, 10, t::kReport}));
    EXPECT_EQ(CellTypeOfContent(*taskCell), 10);
}

TEST_F(CellFormatDialogTest, APageHeaderCellOffersReportAndProjectAndThePageNumbers)
{
    auto line = std::make_unique<ReportLine>();
    line->AddCell(std::make_unique<ReportCell>(RecordKind::Report, 8), 0);  // "Report Start Date"
    // The line owns the cell and has to outlive the dialog, which works on the cell through a
    // reference.
    ReportCell& cell = *line->Cells().front();
    CellFormatDialog dialog(frame.get(), cell, kPageHeaderKind);
    EXPECT_EQ(Entries(dialog.TypeList()), (std::vector<std::string>{"Report", "Project"}));
    const std::vector<std::string> fields = Entries(dialog.FieldList());
    const std::vector<std::string> firstSeven(fields.begin(), fields.begin() + 8);
    EXPECT_EQ(firstSeven,
              (std::vector<std::string>{"Report Name", "Page #", "Horiz. Page #", "Vert. Page #", "Total Pages",
                                        "Total Horiz. Pages", "Total Vert. Pages", "Report Start Date"}));
    EXPECT_EQ(std::count(fields.begin(), fields.end(), "Column Date"), 0);
    // Entry and id are the same for the first fields, "Page #" to "Total Pages" being 1 to 4, but
    // not throughout: an id that a header does not offer moves the later ones up by one. The
    // selection must therefore be looked up by id.
    EXPECT_EQ(dialog.FieldList().GetSelection(), 7) << "id 8 is entry 7 in a header";
    UserScript script;
    script.Then([&] { ChooseEntry(dialog, ids::kField, 3); });
    // Checking in a step of its own lets the choice be handled first. The field is already in the
    // cell while the dialog is still open, before OK is clicked.
    script.Then([&] {
        EXPECT_EQ(cell.FieldId(), 3);
        KeepPicture("cell-format-dialog");
        ClickControl(dialog, win::IDOK);
    });
    Run(dialog, script);
}

TEST_F(CellFormatDialogTest, DataCellOnATextCellOverAssignmentsGivesTotalCostAndTheMoneyFormats)
{
    CellFormatDialog dialog(frame.get(), *assignmentCell, kReportBodyKind);
    EXPECT_FALSE(win::IsWindowEnabled(dialog.ControlHandle(ids::kFormat)));
    UserScript script;
    script.Then([&] { ClickControl(dialog, ids::kDataCell); });
    script.Then([&] {
        EXPECT_EQ(assignmentCell->ContentKind(), RecordKind::Assignment);
        EXPECT_EQ(assignmentCell->FieldId(), 7);
        const std::vector<std::string> formats = Entries(dialog.FormatList());
        // A failed ASSERT in a step leaves only that step's function. The OK click stands in the
        // next step, so the dialog is closed even then.
        ASSERT_EQ(formats.size(), 20u);
        EXPECT_EQ(formats[0], "1234.56");
        EXPECT_EQ(formats[5], "1234.56 (Hide zero values)");
        EXPECT_NE(formats[10].find('$'), std::string::npos) << formats[10];
        EXPECT_TRUE(win::IsWindowEnabled(dialog.ControlHandle(ids::kFormat)));
        EXPECT_EQ(ControlText(dialog, ids::kText), "") << "the text field is emptied";
        // The 20 money formats are five samples in four groups: plain, zeros hidden, with
        // currency, and both. Entry 12 is the third sample with currency, and the number of the
        // entry is stored as the cell's format index.
        ChooseEntry(dialog, ids::kFormat, 12);
    });
    script.Then([&] { ClickControl(dialog, win::IDOK); });
    Run(dialog, script);
    EXPECT_EQ(assignmentCell->FormatIndex(), 12);
}

TEST_F(CellFormatDialogTest, TheMoneyAndUnitsSamplesFollowTheInternationalSettings)
{
    // Separators and a currency written after the number with a blank, as WIN.INI [intl] has them.
    for (const auto& [key, value] :
         {std::pair{"sDecimal", ","}, {"sThousand", "."}, {"sCurrency", "DM"}, {"iCurrency", "3"}})
        ASSERT_TRUE(win::WriteProfileString("intl", key, value));
    // Settings that were already read are dropped here, so that the values just written to the
    // profile are the ones the samples use.
    ForgetInternationalSettings();
    struct Case {
        int16_t field;
        std::vector<std::pair<int16_t, std::string>> entries;
    };
    const Case cases[] = {
        // Total Cost: plain, hiding zeros, with the currency, and both; "1.2K" in thousands of it.
        {7,
         {{0, "1234,56"},
          {2, "1.234,56"},
          {4, "1,2K"},
          {5, "1234,56 (Hide zero values)"},
          {10, "1234,56 DM"},
          {13, "1.235 DM"},
          {14, "1,2 TDM"},
          {19, "1,2 TDM (Hide zero values)"}}},
        // Total Units: the samples with the letter of the report's units.
        {6, {{0, "1234,56d"}, {3, "1.235d"}, {9, "1,2Kd (Hide zero values)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        assignmentCell->SetContent(RecordKind::Assignment, c.field);
        // The format list is filled for the field the cell has when the dialog is built, so each
        // case sets the content first and makes a new dialog.
        CellFormatDialog dialog(frame.get(), *assignmentCell, kReportBodyKind);
        const std::vector<std::string> formats = Entries(dialog.FormatList());
        // Cost has four groups of five samples. Units have no currency and so only two groups, 10
        // entries. The count is asserted first because the entries are then read by index.
        ASSERT_EQ(formats.size(), c.field == 7 ? 20u : 10u);
        for (const auto& [entry, text] : c.entries)
            EXPECT_EQ(formats[size_t(entry)], text) << entry;
    }
}

TEST_F(CellFormatDialogTest, ChoosingTheSameKindAgainKeepsFieldAndFormat)
{
    taskCell->SetContent(RecordKind::Assignment, 10);  // Actual Cost
    taskCell->SetAssignmentClass(1);
    taskCell->SetFormatIndex(3);
    struct Step {
        const char* type;
        int16_t field, format, assignmentClass;
        uint32_t kind;
    };
    // The steps build on each other. "Labor Assignment" is still an assignment, so field 10 and
    // format 3 stay and only the class changes. "Task" is another kind and resets both to 0. Going
    // back to "Assignment" does not bring field 10 back but gives the default, 7.
    const Step steps[] = {
        {"Labor Assignment", 10, 3, 2, RecordKind::Assignment},
        {"Task", 0, 0, 2, RecordKind::Task},
        {"Assignment", 7, 0, 1, RecordKind::Assignment},
    };
    CellFormatDialog dialog(frame.get(), *taskCell, kReportBodyKind);
    EXPECT_EQ(dialog.TypeList().GetString(dialog.TypeList().GetSelection()), "Assignment");
    UserScript script;
    // The steps run later, inside Run, so step must be a reference into the array, which is still
    // alive then. With a copy per round, the captured reference would dangle.
    for (const Step& step : steps)
        script.Then([&] {
            // The entry is found by name because its position depends on which types the cell's
            // place offers.
            ChooseEntry(dialog, ids::kType, dialog.TypeList().FindString(step.type));
            EXPECT_EQ(taskCell->ContentKind(), step.kind) << step.type;
            EXPECT_EQ(taskCell->FieldId(), step.field) << step.type;
            EXPECT_EQ(taskCell->FormatIndex(), step.format) << step.type;
            EXPECT_EQ(taskCell->AssignmentClass(), step.assignmentClass) << step.type;
        });
    script.Then([&] { inject::PressKey(win::VK_ESCAPE); });
    Run(dialog, script);
}

TEST_F(CellFormatDialogTest, TheWidthIsHeldToItsBoundsWithAMessage)
{
    struct Case {
        bool metric;
        const char* typed;
        int16_t width;
        const char* shown;
        uint16_t message;  // 0: none
    };
    // Widths are kept in twentieths of an inch: 1.5 inches are 30, and 2.54 cm, one inch, are 20.
    // 0.05 inch would be 1 and is raised to the minimum of 2, shown as 0.10; 5000 is cut to 150,
    // shown as 7.50.
    const Case cases[] = {
        {false, "0.05", 2, "0.10", ids::kWidthTooSmall},
        {false, "1.5", 30, "1.50", 0},
        {false, "5000", 150, "7.50", ids::kWidthTooLarge},  // the body of the page set up at start-up
        {true, "2.54", 20, "2.54", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The unit and the list of caught message boxes are set before the dialog is made, so each
        // case starts with its own unit and no old messages.
        UseMetric(c.metric);
        boxes.clear();
        CellFormatDialog dialog(frame.get(), *taskCell, kReportBodyKind);
        UserScript script;
        script.Then([&] { TypeInto(dialog, ids::kWidth, c.typed); });
        // Clicking another control takes the focus from the width field, and with that the typed
        // number is checked. The click must not be lost, even when a message came up in between.
        script.Then([&] { ClickControl(dialog, ids::kJustifyCenter); });
        script.Then([&] {
            EXPECT_EQ(taskCell->GetWidth(), c.width);
            EXPECT_EQ(ControlText(dialog, ids::kWidth), c.shown);
            EXPECT_EQ(taskCell->Justification(), 2) << "the click still acts";
            ClickControl(dialog, win::IDOK);
        });
        Run(dialog, script);
        if (c.message) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0], LoadResText(c.message));
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

TEST_F(CellFormatDialogTest, APictureNameGetsItsDefaultExtensionOnlyWhenItHasNone)
{
    // The files in the working directory: the current drive is the test's own folder (T:).
    struct CurrentDrive {
        // The drive is remembered on construction and selected again by the destructor, so it is
        // restored on each way out of the test, a failed ASSERT included.
        uint8_t before = win::DosGetCurrentDrive();
        ~CurrentDrive() { (void)win::DosSelectDrive(before); }
    } keep;
    (void)win::DosSelectDrive(uint8_t('T' - 'A'));
    // Drives are numbered from 0 for A, so T is 19.
    ASSERT_EQ(win::DosGetCurrentDrive(), uint8_t('T' - 'A'));
    for (const char* name : {"LOGO.BMP", "Chart.wmf"}) {
        String dosPath(260);
        ASSERT_TRUE(WorkingDirectoryPath(String(name), dosPath));
        std::string host;
        ASSERT_EQ(win::DosPathToHostPath(dosPath.Text(), host), 0) << dosPath.Text();
        // The temporary stream is closed at the end of the statement, so the file is on disk
        // before a dialog looks for it.
        std::ofstream(host) << "x";
    }
    struct Case {
        uint16_t radio, field;
        const char* typed;
        const char* stored;  // empty: refused
    };
    // "LOGO" has no extension and gets ".BMP". "logo.txt" keeps its own, and no such file exists.
    // "Chart" becomes "Chart.WMF" and matches the file Chart.wmf; what is stored is the typed name
    // with the default extension, not the file's own spelling. "Graph" gets the extension too but
    // names no file.
    const Case cases[] = {
        {ids::kBitmap, ids::kBitmapName, "LOGO", "LOGO.BMP"},
        {ids::kBitmap, ids::kBitmapName, "logo.txt", ""},
        {ids::kMetafile, ids::kMetafileName, "Chart", "Chart.WMF"},  // files are found in any capitals
        {ids::kMetafile, ids::kMetafileName, "Graph", ""},
        {ids::kMetafile, ids::kMetafileName, "Chart.wmf", "Chart.wmf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The cases share one cell, so its content and justification are put back first. With
        // justification 0 at the start, a 1 afterwards can only come from the click in the script.
        taskCell->MakeEmptyText();
        taskCell->SetJustification(0);
        boxes.clear();
        CellFormatDialog dialog(frame.get(), *taskCell, kReportBodyKind);
        UserScript script;
        script.Then([&] { ClickControl(dialog, c.radio); });
        script.Then([&] { TypeInto(dialog, c.field, c.typed); });
        // As with the width, the click moves the focus away and has the name checked. Unlike
        // there, a refused name also cancels the click, so the justification must not become 1.
        script.Then([&] { ClickControl(dialog, ids::kJustifyRight); });
        script.Then([&] {
            EXPECT_EQ(taskCell->PictureFile().Text(), std::string(c.stored));
            EXPECT_EQ(boxes.size(), *c.stored ? 0u : 1u);
            if (!*c.stored) {
                EXPECT_EQ(ControlText(dialog, c.field), c.typed) << "the typed name stays";
                EXPECT_NE(taskCell->Justification(), 1) << "the refused field drops the click";
            }
            // Escape is enough to close here: the name was already in the cell when the field was
            // left.
            inject::PressKey(win::VK_ESCAPE);
        });
        Run(dialog, script);
    }
}

TEST_F(CellFormatDialogTest, AFontChangeReachesTheCellOnlyThroughOk)
{
    struct Case {
        bool ok;
        const char* face;
    };
    for (const Case c : {Case{false, "Arial"}, Case{true, "Courier New"}}) {
        SCOPED_TRACE(c.ok);
        // The font is cleared for each case, so the dialog has to supply the default one on
        // construction and both cases start from the same font.
        taskCell->SetFont(nullptr);
        CellFormatDialog dialog(frame.get(), *taskCell, kReportBodyKind);
        ASSERT_NE(taskCell->Font(), nullptr) << "a cell without a font gets the default one";
        // The name is copied as a string, since the cell's font may be another one after the
        // dialog has closed.
        const std::string before = taskCell->Font()->face ? taskCell->Font()->face->Name() : "";
        UserScript script;
        script.Then([&] { ChooseEntry(dialog, ids::kFace, dialog.FaceBox().FindString("Courier New")); });
        script.Then([&] {
            if (c.ok)
                ClickControl(dialog, win::IDOK);
            else
                inject::PressKey(win::VK_ESCAPE);
        });
        Run(dialog, script);
        ASSERT_NE(taskCell->Font(), nullptr);
        ASSERT_NE(taskCell->Font()->face, nullptr);
        // After Escape the cell still has the face it had when the dialog opened, although another
        // was chosen in the list. This differs from the field and the width, which reach the cell
        // while the dialog is open.
        EXPECT_EQ(taskCell->Font()->face->Name(), c.ok ? std::string("Courier New") : before);
    }
}

}  // namespace
}  // namespace reportdialogtest
