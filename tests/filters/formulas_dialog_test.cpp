// The Formulas and Edit Formula dialogs driven headless: the kind chosen from the view shown,
// the secondary side per kind, the name checks, the OK checks on a scratch copy (a refused OK
// leaves the live formula as it was), a blank text stored as "0", Sum inserting at the caret,
// and the Formulas dialog running Edit Formula from its Edit button and telling the views.
#include "filter_world.h"

#include "filters/edit_formula_dialog.h"
#include "filters/formula_library.h"
#include "filters/formulas_dialog.h"
#include "frame/main_frame.h"
#include "frame/view_types.h"
#include "model/formula_descriptor.h"
#include "model/prototypes.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/user.h"
#include "support/dialog_test_helpers.h"
#include "support/user_script.h"

namespace filtertest {
namespace {

namespace ids = edit_formula_ids;

// Works the two dialogs as a user would, by setting control texts and sending command messages,
// then checks the shared formula tables, the values on the walls, the message boxes collected in
// boxes and the change codes that reached the frame. Most tests build a dialog directly and
// inspect it between clicks. The last one runs the Formulas dialog modally, with its steps queued
// beforehand in a script. A recording frame serves as parent and counts notifications, and the
// formula library is reset after each test because edits go into the live tables.
class FormulasDialogTest : public FilterWorld {
protected:
    void SetUp() override
    {
        FilterWorld::SetUp();
        // Made after the base world and destroyed before it, so the frame does not outlive what it
        // was set up in.
        root = std::make_unique<testsupport::RecordingFrame>();
    }
    void TearDown() override
    {
        root.reset();
        TheFormulaLibrary().Reset();
        FilterWorld::TearDown();
    }
    static FormulaDescriptor& TaskFormula(int16_t i) { return GetPrototypes().taskFormulas->entries[i]; }
    static int16_t TaskField(int16_t i) { return int16_t(TaskPrototypeRecord()->BuiltInFieldCount() + i); }
    std::unique_ptr<EditFormulaDialog> EditTaskFormula(int16_t i)
    {
        TheFormulaLibrary().Attach();
        // The entry and the field number must mean the same formula, since the dialog gets them
        // separately; here both come from i.
        return std::make_unique<EditFormulaDialog>(root.get(), root.get(), *TaskPrototypeRecord(), TaskFormula(i),
                                                   TaskField(i));
    }
    // The command is handled before this returns, so a test can check the outcome on its next line
    // without pumping messages.
    static void Click(DialogWindow& dialog, int16_t id) { dialog.SendEvent(win::WM_COMMAND, win::WPARAM(id), 0); }
    static void SetText(DialogWindow& dialog, uint16_t id, const std::string& text)
    {
        win::SetDlgItemText(dialog.Handle(), int16_t(id), text.c_str());
    }
    static std::string Text(DialogWindow& dialog, uint16_t id)
    {
        // Longer texts would be cut at the buffer's end; 300 leaves ample room over the 80
        // characters a formula may have.
        char text[300] = {};
        win::GetDlgItemText(dialog.Handle(), int16_t(id), text, int16_t(sizeof text));
        return text;
    }
    static bool Visible(DialogWindow& dialog, uint16_t id)
    {
        return win::IsWindowVisible(dialog.ControlHandle(id)) != 0;
    }
    std::vector<std::string> Shown() const
    {
        // All the messages are returned, so comparing with a list of one also fails when a second
        // box was shown.
        std::vector<std::string> texts;
        for (const auto& box : boxes)
            texts.push_back(box.text);
        return texts;
    }
    // Gives the number of times a code arrived, so that a test can also demand exactly one or
    // none.
    int Told(int16_t code) const { return int(std::count(root->codes.begin(), root->codes.end(), code)); }

    std::unique_ptr<testsupport::RecordingFrame> root;
    testsupport::TempDir pictures_;
};

TEST_F(FormulasDialogTest, TheKindFollowsTheViewShown)
{
    MakeFrame();
    struct Case {
        const char* label;
        int16_t view;
        int16_t templateType;
        int16_t type;
        const char* typeName;
    };
    const Case cases[] = {
        {"Gantt chart", view_types::GanttChart, 0, formula_types::Task, "Task"},
        {"Resource List", view_types::ResourceList, 0, formula_types::Resource, "Resource"},
        {"Project List", view_types::ProjectList, 0, formula_types::Project, "Project"},
        {"Assignments template", view_types::GanttChart, view_types::AssignmentsTemplate, formula_types::Assignment,
         "Assignment"},
    };
    // Renaming one resource formula makes the tables distinguishable: "Dear" in the list proves
    // that the dialog took the resource table.
    GetPrototypes().resourceFormulas->entries[0].SetFormulaName("Dear");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        frame->SwitchView(c.view);
        // The main view stays a Gantt chart in this case, as the check below confirms, so the
        // assignment kind can come from the template pane alone.
        if (c.templateType != 0)
            frame->SwitchTemplatePane(c.templateType);
        // Lets the messages raised by the switches be handled before the frame is asked for its
        // view.
        win::user::PumpUntilIdle();
        ASSERT_EQ(frame->CurrentViewType(), c.view);
        EXPECT_EQ(FormulasDialog::TypeOfCurrentView(), c.type);
        FormulasDialog dialog(frame.get(), frame.get(), FormulasDialog::TypeOfCurrentView());
        EXPECT_EQ(dialog.Types().GetText(), c.typeName);
        EXPECT_EQ(dialog.Formulas().GetCount(), 10);
        EXPECT_EQ(dialog.Formulas().GetString(0), c.type == formula_types::Resource ? "Dear" : "Formula 0");
        if (c.templateType != 0)
            frame->SwitchTemplatePane(c.templateType);
    }
}

TEST_F(FormulasDialogTest, TheSecondarySideShowsWhatTheKindReaches)
{
    TheFormulaLibrary().Attach();
    struct Case {
        const char* label;
        int16_t kind;
        bool secondary;
        bool aggregates;
        bool related;
    };
    // The columns follow what a formula of the kind can reach: a task has several assignments to
    // aggregate, an assignment has one related resource to read, and a resource formula gets no
    // secondary side.
    const Case cases[] = {
        {"task", formula_kinds::Task, true, true, false},
        {"resource", formula_kinds::Resource, false, false, false},
        {"assignment", formula_kinds::Assignment, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DataRecord* prototype = FormulaPrototypeOf(c.kind);
        ASSERT_NE(prototype, nullptr);
        // Entry 0 of the table goes with the first field after the built-in ones.
        EditFormulaDialog dialog(root.get(), root.get(), *prototype, FormulaTableOf(c.kind)->entries[0],
                                 prototype->BuiltInFieldCount());
        // A control counts as visible only while its parent window is, so without this the checks
        // that expect true would fail.
        dialog.Show(win::SW_SHOW);
        EXPECT_EQ(Visible(dialog, ids::SecondaryFields), c.secondary);
        EXPECT_EQ(Visible(dialog, ids::SecondaryCaption), c.secondary);
        for (uint16_t id : {ids::Sum, ids::Avg, ids::Min, ids::Max, ids::AggregateFrame})
            EXPECT_EQ(Visible(dialog, id), c.aggregates) << id;
        EXPECT_EQ(Visible(dialog, ids::RelatedField), c.related);
        EXPECT_EQ(Text(dialog, ids::MainCaption), prototype->KindName());
        // A loose lower bound: the number of fields differs by kind, and the point is that the
        // list was filled.
        EXPECT_GT(dialog.MainFields().GetCount(), 5);
    }
}

// Each refused OK shows its one message, keeps the dialog open and leaves the live formula (its
// name, text, compiled form and type) as it was.
TEST_F(FormulasDialogTest, ARefusedOkShowsWhyAndLeavesTheLiveFormulaAsItWas)
{
    TheFormulaLibrary().Attach();
    ErrorReport report;
    // The known state that a refused OK must leave behind, checked again after every row.
    ASSERT_TRUE(CompileFormulaField(TaskFormula(0), "Priority + 1", TaskPrototypeRecord(), report).ok());
    struct Case {
        const char* label;
        std::string name;
        std::string text;
        std::string message;
    };
    // The "Loop" row shows that the typed name, not yet installed, already counts when the text is
    // checked. In the row after it, formula 0 would use formula 1, which uses formula 0. The last
    // text is 81 characters, one over the limit.
    const Case cases[] = {
        {"built-in name in other case", "PRIORITY", "Priority * 2", "That name is already being used."},
        {"leading digit", "3rd Try", "Priority * 2", "The text is invalid."},
        {"self-reference", "Formula 0", "Formula 0 + 1", "The expression is dependent on itself."},
        {"self-reference by the new name", "Loop", "Loop + 1", "The expression is dependent on itself."},
        {"through another formula", "Formula 0", "Formula 1 * 2", "The expression is dependent on itself."},
        {"cannot be evaluated", "Formula 0", "Sched Start * 2", "This expression cannot be evaluated."},
        {"does not compile", "Formula 0", "Priority +", "Improper expression syntax: \"Priority +\"."},
        {"over 80 characters", "Formula 0", std::string(81, '1'), "The input is too long."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Formula 1 uses formula 0, so that 0 naming 1 closes a cycle.
        ASSERT_TRUE(CompileFormulaField(TaskFormula(1), "Formula 0 + 1", TaskPrototypeRecord(), report).ok());
        FormulaTokenList* live = CompiledFormulaOf(TaskFormula(0));
        // A copy, taken before OK, because live points to the list that the dialog must not touch.
        const std::vector<Token> tokens = live->Tokens();
        boxes.clear();
        auto dialog = EditTaskFormula(0);
        SetText(*dialog, ids::Name, c.name);
        SetText(*dialog, ids::Text, c.text);
        Click(*dialog, win::IDOK);
        EXPECT_EQ(Shown(), std::vector<std::string>{c.message});
        EXPECT_FALSE(dialog->isEnded());
        EXPECT_STREQ(TaskFormula(0).formulaName, "Formula 0");
        EXPECT_STREQ(TaskFormula(0).Source(), "Priority + 1");
        EXPECT_EQ(live->Tokens().size(), tokens.size());
        // "Sched Start * 2" has no value and would give an error type, so an unchanged number type
        // shows that the trial evaluation stayed on the scratch copy.
        EXPECT_EQ(walls->FieldTypeOf(TaskField(0)), Decimal);
        // The refused dialog is still open, so it is ended here before the next row opens another
        // on the same formula.
        Click(*dialog, win::IDCANCEL);
        EXPECT_TRUE(dialog->isEnded());
    }
}

TEST_F(FormulasDialogTest, OkInstallsNameAndTextAndABlankTextIsStoredAsZero)
{
    {
        auto dialog = EditTaskFormula(2);
        SetText(*dialog, ids::Name, "Weight");
        SetText(*dialog, ids::Text, "Priority / 100");
        Click(*dialog, win::IDOK);
        EXPECT_TRUE(dialog->isEnded());
        EXPECT_EQ(dialog->Result(), 1);
    }
    EXPECT_STREQ(TaskFormula(2).formulaName, "Weight");
    EXPECT_STREQ(TaskFormula(2).Source(), "Priority / 100");
    double value = 0;
    std::memcpy(&value, walls->FieldValueOf(TaskField(2)).Data(), sizeof value);
    // 700 / 100, read through the walls' field, so the new formula is already in force when OK
    // returns.
    EXPECT_EQ(value, 7.0);
    {
        // The name is left alone this time, so OK has to accept the formula's own current name as
        // not taken by another.
        auto dialog = EditTaskFormula(2);
        SetText(*dialog, ids::Text, "   ");
        Click(*dialog, win::IDOK);
        EXPECT_TRUE(dialog->isEnded());
    }
    EXPECT_STREQ(TaskFormula(2).Source(), "0");
    std::memcpy(&value, walls->FieldValueOf(TaskField(2)).Data(), sizeof value);
    // The stored "0" is compiled here and gives the value 0. A reset formula shows the same text
    // but has nothing compiled and gives no value.
    EXPECT_EQ(value, 0.0);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(Shown());
}

TEST_F(FormulasDialogTest, ANameLikeAnotherInItsFirstTenCharactersIsTakenWithAWarning)
{
    auto dialog = EditTaskFormula(0);
    // "Sched Startle" and the built-in "Sched Start" share the ten characters "Sched Star" but
    // differ as whole names.
    SetText(*dialog, ids::Name, "Sched Startle");
    Click(*dialog, win::IDOK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes.front().text.find("Another field name begins with the same characters."), std::string::npos);
    // Unlike the refusals, this message does not hold the dialog open, and the name is installed.
    EXPECT_TRUE(dialog->isEnded());
    EXPECT_STREQ(TaskFormula(0).formulaName, "Sched Startle");
}

TEST_F(FormulasDialogTest, SumAndUseInsertAtTheCaret)
{
    auto dialog = EditTaskFormula(0);
    SetText(*dialog, ids::Text, "1 + ");
    // The text is four characters long, so an empty selection at 4 puts the caret at its end.
    dialog->TextEdit().SetSelection(4, 4);
    const int16_t cost = dialog->SecondaryFields().FindString("Total Cost");
    // A negative index means the field is not in the list; selecting it would leave Sum without a
    // field to wrap.
    ASSERT_GE(cost, 0);
    dialog->SecondaryFields().ChangeSelection(cost);
    Click(*dialog, int16_t(ids::Sum));
    EXPECT_EQ(Text(*dialog, ids::Text), "1 + SUM(Total Cost)");
    // Selects the "1", so Use replaces it; with an empty selection, as above, the text is
    // inserted.
    dialog->TextEdit().SetSelection(0, 1);
    dialog->MainFields().ChangeSelection(dialog->MainFields().FindString("Priority"));
    Click(*dialog, int16_t(ids::Use));
    EXPECT_EQ(Text(*dialog, ids::Text), "Priority + SUM(Total Cost)");
    // An accepted OK shows that the text put together by the buttons also compiles and evaluates.
    Click(*dialog, win::IDOK);
    EXPECT_TRUE(dialog->isEnded()) << ::testing::PrintToString(Shown());
}

// The Formulas dialog run modally: Edit opens Edit Formula on the selected formula; the new
// name shows in the list; the views of the kind hear of every edit and OK tells that names
// changed. Pictures of both dialogs are kept.
TEST_F(FormulasDialogTest, EditRenamesTheListedFormulaAndOkTellsTheViews)
{
    testsupport::UserScript script;
    // Set by the first step and shared by reference, so the later steps can tell the Formulas
    // dialog from the Edit Formula dialog above it.
    win::HWND formulas = 0;
    script.Then([&] {
        formulas = win::GetActiveWindow();
        auto* dialog = dynamic_cast<FormulasDialog*>(::Window::FromHandle(formulas));
        ASSERT_NE(dialog, nullptr);
        dialog->Formulas().ChangeSelection(3);
        // Changing the selection from code sends no notification, so the one a user's click would
        // cause is sent by hand.
        win::SendMessage(formulas, win::WM_COMMAND, formulas_dialog_ids::FormulaList,
                         win::MAKELPARAM(dialog->Formulas().Handle(), win::LBN_SELCHANGE));
        testsupport::SaveScreenPicture(pictures_.Path(), "formulas_dialog.png");
        // Posted, not sent: Edit runs a second modal dialog, and a sent message would not return
        // until that dialog closed, holding this step open.
        win::PostMessage(formulas, win::WM_COMMAND, formulas_dialog_ids::EditButton, 0);
    });
    script.Then([&] {
        win::HWND edit = win::GetActiveWindow();
        ASSERT_NE(edit, formulas);
        win::SetDlgItemText(edit, ids::Name, "Margin");
        win::SetDlgItemText(edit, ids::Text, "Priority - 100");
        testsupport::SaveScreenPicture(pictures_.Path(), "edit_formula_dialog.png");
        // Posted as well, so the step is over before the dialog it works on goes away.
        win::PostMessage(edit, win::WM_COMMAND, win::IDOK, 0);
    });
    script.Then([&] {
        EXPECT_EQ(win::GetActiveWindow(), formulas);
        auto* dialog = dynamic_cast<FormulasDialog*>(::Window::FromHandle(formulas));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Formulas().GetString(3), "Margin");
        EXPECT_EQ(dialog->Formulas().GetSelection(), 3);
        // Back in the Formulas dialog, the edit has already told that task data changed, while the
        // code for changed formulas has to wait for OK.
        EXPECT_EQ(Told(change_codes::kTaskDataChanged), 1);
        EXPECT_EQ(Told(change_codes::kFormulasChanged), 0);
        win::PostMessage(formulas, win::WM_COMMAND, win::IDOK, 0);
    });
    // Must come before the modal run, which does not return until the script has closed the
    // dialog.
    script.Start();
    RunFormulasDialog(root.get(), root.get());
    // Without this, steps that never ran would let the test pass, since their expectations sit
    // inside the lambdas.
    EXPECT_TRUE(script.Finished());
    EXPECT_STREQ(TaskFormula(3).formulaName, "Margin");
    EXPECT_STREQ(TaskFormula(3).Source(), "Priority - 100");
    EXPECT_EQ(Told(change_codes::kFormulasChanged), 1);
    // One from the edit, as counted in the last step, and one more from OK.
    EXPECT_EQ(Told(change_codes::kTaskDataChanged), 2);
}

}  // namespace
}  // namespace filtertest
