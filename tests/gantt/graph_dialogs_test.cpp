// The graph library's dialogs: the item table's typed and picked cells, the names of new and
// copied graphs, Graphs selecting, deleting and recording the selection, and Edit Graph keeping
// its changes in a working copy, refusing a name another graph has, and switching its field
// captions between units and costs.
#include <gtest/gtest.h>

#include "grid/sheet_grid.h"
#include "platform/classlib/window.h"

#include <memory>
#include <string>
#include <vector>

#include "grid/services/sheet_grid_services.h"
#include "core/change_codes.h"
#include "files/services/files_services.h"
#include "frame/services/batch_services.h"
#include "gantt/graph_dialogs.h"
#include "gantt/graph_item_cells.h"
#include "gantt/graph_list.h"
#include "tests/gantt/preference_page_world.h"

namespace {

namespace ids = graph_dialog_ids;
namespace columns = graph_item_columns;
namespace strings = graph_item_strings;
using pagetest::UserScript;

// Tests graph editing at two levels. The first tests call GraphItemCells directly on a
// GraphDefinition: Commit stores a typed text and returns 0, or returns the id of a refusal, and
// Text reads the cell back. The others run the dialogs themselves, with a UserScript started
// before Show or Run whose steps click, type and check while the dialog is open, so that what a
// click did is looked at in a later step or after the dialog has closed. Service hooks note the
// setup-file marks and recorded selections in static vectors, which are cleared before use.
struct CellCase {
    const char* what;
    int16_t column;
    const char* typed;
    uint16_t refusal;   // 0 when taken
    const char* shown;  // the cell afterwards
};

// The cases run in order on one item, and each starts from what the one before left: "thick" is
// accepted because "l" has just made a line, and "x" must leave the Bar that "b" set. Moving or
// inserting a case can therefore change the results after it.
TEST(GraphItemCellsTest, TypedCellsAreMatchedOrRefused)
{
    GraphDefinition graph("Load");
    GraphItemCells cells(graph);
    // Row 0 is the empty row of a graph without items; committing a text there adds the first
    // item.
    EXPECT_EQ(cells.Commit(0, columns::CustomName, "Ann"), 0);
    ASSERT_EQ(graph.items.size(), 1u);
    // Longer than GraphItem::kNameLength, so the text is cut to that length and still taken, not
    // refused.
    const std::string longName(50, 'n');
    const CellCase cases[] = {
        {"l makes a line", columns::Type, "l", 0, "Line"},
        {"a line takes the thick style", columns::Pattern, "thick", 0, "Thick"},
        {"b makes a bar", columns::Type, "b", 0, "Bar"},
        {"a bar is solid", columns::Pattern, "Solid", 0, "Solid"},
        {"x is no type", columns::Type, "x", strings::NoSuchType, "Bar"},
        {"nothing is no type", columns::Type, "", strings::NoSuchType, "Bar"},
        {"LINES is longer than the word", columns::Type, "lines", strings::NoSuchType, "Bar"},
        {"white is not offered", columns::Colour, "White", strings::NoSuchColour, "Black"},
        {"blue in any case", columns::Colour, "bLUE", 0, "Blue"},
        {"a line style is no bar pattern", columns::Pattern, "Dotted", strings::NoSuchPattern, "Solid"},
        {"a bar pattern", columns::Pattern, "cross hatch", 0, "Cross Hatch"},
        {"a field caption", columns::Field, "remaining", 0, "Remaining"},
        {"a cost caption in the units form", columns::Field, "Actual (Costs)", strings::NoSuchField, "Remaining"},
        {"a long custom name is cut", columns::CustomName, longName.c_str(), 0, ""},
        {"a filter without filter lists", columns::TaskFilter, "Late", strings::NoSuchTaskFilter, "All Tasks"},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cells.Commit(0, c.column, c.typed), c.refusal);
        // The expected text depends on kNameLength, so the empty string in the table's shown
        // column is not used for this case.
        if (c.column == columns::CustomName)
            EXPECT_EQ(cells.Text(0, c.column), std::string(GraphItem::kNameLength, 'n'));
        else
            EXPECT_EQ(cells.Text(0, c.column), c.shown);
    }
    EXPECT_EQ(graph.items[0].type, GraphItemType::Bar);
    // The stored pattern is not the position in the offered list: Cross Hatch is third among the
    // bar patterns but is kept as 6. Blue's 6 does match its place in the colour list, counted
    // from 0.
    EXPECT_EQ(graph.items[0].pattern, 6);
    EXPECT_EQ(graph.items[0].colour, 6);
    // One item and the empty row after it, whose cells read as empty text.
    EXPECT_EQ(cells.RowCount(), 2);
    EXPECT_EQ(cells.Text(1, columns::Type), "");

    // b typed over a line makes a solid bar, whatever line style the line had.
    ASSERT_EQ(cells.Commit(0, columns::Type, "l"), 0);
    ASSERT_EQ(cells.Commit(0, columns::Pattern, "Dashed"), 0);
    ASSERT_EQ(cells.Commit(0, columns::Type, "b"), 0);
    EXPECT_EQ(cells.Text(0, columns::Pattern), "Solid");
    EXPECT_EQ(graph.items[0].type, GraphItemType::Bar);
}

TEST(GraphItemCellsTest, TheListsOfferSevenColoursAndThePatternsOfTheItemsType)
{
    GraphDefinition graph("Load");
    GraphItemCells cells(graph);
    EXPECT_EQ(cells.Choices(0, columns::Colour),
              (std::vector<std::string>{"Black", "Cyan", "Red", "Green", "Magenta", "Yellow", "Blue"}));
    EXPECT_EQ(cells.Choices(0, columns::Type), (std::vector<std::string>{"Bar", "Line"}));
    // Row 0 has no item yet and is offered the bar patterns; once Line is committed, the same row
    // offers the line styles.
    EXPECT_EQ(cells.Choices(0, columns::Pattern),
              (std::vector<std::string>{"Diagonal1", "Diagonal2", "Cross Hatch", "Solid"}));
    ASSERT_EQ(cells.Commit(0, columns::Type, "Line"), 0);
    EXPECT_EQ(cells.Choices(0, columns::Pattern),
              (std::vector<std::string>{"Solid", "Dotted", "Dashed", "Dash-Dot", "Thick"}));
    // An empty list marks a column that is typed freely.
    EXPECT_TRUE(cells.Choices(0, columns::CustomName).empty());
    EXPECT_EQ(cells.Choices(0, columns::Field).size(), 6u);
}

TEST(GraphItemCellsTest, NewItemsTakeTheFirstColourNoItemUses)
{
    GraphDefinition graph("Load");
    GraphItemCells cells(graph);
    // A refused text still adds the item.
    EXPECT_EQ(cells.Commit(0, columns::Type, "x"), strings::NoSuchType);
    // Row 1 is the empty row only because the refused commit above added item 0.
    EXPECT_EQ(cells.Commit(1, columns::CustomName, "second"), 0);
    ASSERT_EQ(graph.items.size(), 2u);
    EXPECT_EQ(graph.items[0].colour, 0);
    EXPECT_EQ(graph.items[1].colour, 1);
    // Typed into the colour column, the item keeps the default before the typed colour.
    EXPECT_EQ(cells.Commit(2, columns::Colour, "Cyan"), 0);
    // With colours 0 and 1 in use the default would have been 2. Cyan is 1, so items 1 and 2 now
    // share a colour and 2 is still free for row 3.
    EXPECT_EQ(graph.items[2].colour, 1);
    // Rows 3 to 7 take the free colours 2 to 6 in turn, which uses up all seven before row 8.
    for (int16_t row = 3; row < 9; ++row)
        EXPECT_EQ(cells.Commit(row, columns::CustomName, "more"), 0);
    EXPECT_EQ(graph.items[3].colour, 2);
    EXPECT_EQ(graph.items[7].colour, 6);
    // Every colour used: Red.
    EXPECT_EQ(graph.items[8].colour, 2);
    // Items 1 and 2 go, nine become seven, and the former item 3 moves to index 1 with its colour
    // 2.
    cells.RemoveRows(1, 2);
    EXPECT_EQ(graph.items.size(), 7u);
    EXPECT_EQ(graph.items[1].colour, 2);
}

TEST(GraphItemCellsTest, CostsChangeTheFieldCaptions)
{
    GraphDefinition graph("Cost");
    GraphItemCells cells(graph);
    EXPECT_EQ(cells.Commit(0, columns::Field, "Effort"), 0);
    EXPECT_EQ(cells.Text(0, columns::Field), "Effort");
    // Changed in the definition without telling the cells: the captions follow units as it stands
    // at the call. With 0 they take the cost form.
    graph.units = 0;
    EXPECT_EQ(cells.Text(0, columns::Field), "Effort (Costs)");
    // A typed caption is matched against the form now shown, in any case; in the units form a cost
    // caption was refused.
    EXPECT_EQ(cells.Commit(0, columns::Field, "baseline (costs)"), 0);
    EXPECT_EQ(graph.items[0].valueKind, 2);
}

// Gives each dialog test an empty graph list of its own and a hook that notes every mark on the
// setup file. The dialogs are members so that the script steps and helpers such as Entries can
// reach them while Show or Run has not yet returned.
class GraphDialogsTest : public pagetest::PreferencePageWorld {
protected:
    void SetUp() override
    {
        PreferencePageWorld::SetUp();
        // The item table's grid is the sheet grid's.
        InstallSheetGridServices();
        CreateGraphList();
        GetFilesServices().markSetupFileChanged = [](uint16_t bit) { Marks().push_back(bit); };
        Marks().clear();
    }
    void TearDown() override
    {
        // The dialogs go first, while the graph list and the frame they were built on still exist.
        graphs.reset();
        edit.reset();
        // A default-constructed services object carries the default hook, so copying its member
        // restores it without having saved the old one. The batch hooks are restored the same way,
        // whether or not the test replaced them.
        GetFilesServices().markSetupFileChanged = FilesServices{}.markSetupFileChanged;
        GetFrameServices().batchIsRecording = FrameServices{}.batchIsRecording;
        GetBatchServices().recordSelect = BatchServices{}.recordSelect;
        DestroyGraphList();
        PreferencePageWorld::TearDown();
    }
    // Static so that the hook, a lambda without captures, can reach it. It outlives the single
    // test, hence the clear in SetUp.
    static std::vector<uint16_t>& Marks()
    {
        static std::vector<uint16_t> marks;
        return marks;
    }
    // The reference stays good while more graphs are added: the deletion test holds Load's across
    // the adding of Work.
    GraphDefinition& Add(const char* name)
    {
        GraphDefinition& graph = TheGraphList()->Append(name);
        return graph;
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const GraphDefinition* graph : TheGraphList()->Definitions())
            names.push_back(graph->name);
        return names;
    }
    win::HWND Own(const DialogWindow& dialog, uint16_t id) const { return dialog.ControlHandle(id); }
    // The rectangle is in screen coordinates. The point lies 5 pixels inside the left edge and
    // half-way down: left 100, top 40 and bottom 60 give (105, 50).
    void ClickIn(const DialogWindow& dialog, uint16_t id) const
    {
        win::RECT rect{};
        win::GetWindowRect(dialog.ControlHandle(id), &rect);
        pagetest::inject::Click(int16_t(rect.left + 5), int16_t((rect.top + rect.bottom) / 2));
    }
    // Reads the list box, where Names reads the graph list itself. LB_GETTEXT is given no buffer
    // size, so names used in these tests must fit 64 characters with the closing zero.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> entries;
        const win::HWND list = graphs->ControlHandle(ids::List);
        const auto count = int16_t(win::SendMessage(list, win::LB_GETCOUNT, 0, 0));
        for (int16_t i = 0; i < count; ++i) {
            char buffer[64] = {};
            win::SendMessage(list, win::LB_GETTEXT, win::WPARAM(i), win::LParamPointer(buffer).Value());
            entries.push_back(buffer);
        }
        return entries;
    }
    int16_t Current() const
    {
        return int16_t(win::SendMessage(graphs->ControlHandle(ids::List), win::LB_GETCURSEL, 0, 0));
    }
    // Runs the Graphs dialog through the script; its result.
    int16_t RunGraphs(UserScript& script)
    {
        // Show does not return until the dialog has ended, so the script must be started before
        // it, and one of its steps has to close the dialog.
        script.Start();
        const int16_t result = graphs->Show();
        // Checks inside a step that never ran would go unnoticed, so leftover steps count as a
        // failure.
        EXPECT_TRUE(script.Finished()) << script.Left() << " steps were not run";
        return result;
    }

    std::unique_ptr<GraphsDialog> graphs;
    std::unique_ptr<EditGraphDialog> edit;
};

TEST_F(GraphDialogsTest, NewTwiceGivesUntitledOneAndTwoAndACopyTakesTheFirstFreeNumber)
{
    // Occupies number 2, so the copies below have to take 1 and then step over 2 to 3.
    Add("Load Copy 2");
    graphs = std::make_unique<GraphsDialog>(frame.get(), frame.get());
    // Takes the place of running Edit Graph: a new graph is accepted at once under the name it was
    // given.
    graphs->SetEditRunner([](GraphsDialog&, GraphDefinition&, bool newGraph) { return newGraph; });
    UserScript script;
    script.Then([&] {
        ClickIn(*graphs, ids::New);
        ClickIn(*graphs, ids::New);
    });
    script.Then([&] {
        EXPECT_EQ(Entries(), (std::vector<std::string>{"Load Copy 2", "Untitled 1", "Untitled 2"}));
        // The graph just added becomes the current entry, here the last of three.
        EXPECT_EQ(Current(), 2);
        // Makes "Load Copy 2" the source. Its copy ending is dropped before numbering, so the
        // result is "Load Copy 1" and not a copy of a copy.
        win::SendMessage(graphs->ControlHandle(ids::List), win::LB_SETCURSEL, 0, 0);
        ClickIn(*graphs, ids::Copy);
    });
    script.Then([&] {
        EXPECT_EQ(Entries().back(), "Load Copy 1");
        EXPECT_EQ(Current(), 3);
        ClickIn(*graphs, ids::Copy);
    });
    script.Then([&] {
        // A copy of "Load Copy 1" is a copy of Load: 1 and 2 are taken.
        EXPECT_EQ(Entries().back(), "Load Copy 3");
        ClickIn(*graphs, win::IDOK);
    });
    EXPECT_EQ(RunGraphs(script), 1);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"Load Copy 2", "Untitled 1", "Untitled 2", "Load Copy 1", "Load Copy 3"}));
    EXPECT_EQ(SelectedGraph()->name, "Load Copy 3");
    EXPECT_FALSE(Marks().empty());
    // Only the first mark is compared; the test leaves open how many follow.
    EXPECT_EQ(Marks().front(), 2);
}

TEST_F(GraphDialogsTest, ANewGraphNotAcceptedIsNotAdded)
{
    graphs = std::make_unique<GraphsDialog>(frame.get(), frame.get());
    // Answers as if Edit Graph had been cancelled.
    graphs->SetEditRunner([](GraphsDialog&, GraphDefinition&, bool) { return false; });
    UserScript script;
    script.Then([&] {
        // With an empty list there is no entry for these three buttons to act on; New is the one
        // that is used.
        EXPECT_FALSE(win::IsWindowEnabled(graphs->ControlHandle(ids::Edit)));
        EXPECT_FALSE(win::IsWindowEnabled(graphs->ControlHandle(ids::Copy)));
        EXPECT_FALSE(win::IsWindowEnabled(graphs->ControlHandle(ids::Delete)));
        ClickIn(*graphs, ids::New);
    });
    script.Then([&] {
        EXPECT_TRUE(Entries().empty());
        ClickIn(*graphs, win::IDOK);
    });
    EXPECT_EQ(RunGraphs(script), 1);
    EXPECT_TRUE(TheGraphList()->IsEmpty());
    // OK without a current entry leaves the selection on EmptyGraph().
    EXPECT_EQ(SelectedGraph(), EmptyGraph());
}

TEST_F(GraphDialogsTest, DeletingTheSelectedGraphAndOkSelectsTheNewCurrentEntry)
{
    Add("Cost");
    GraphDefinition& load = Add("Load");
    GraphDefinition& work = Add("Work");
    SelectedGraph() = &work;
    graphs = std::make_unique<GraphsDialog>(frame.get(), frame.get());
    UserScript script;
    script.Then([&] {
        // The dialog opens on the entry of the selected graph, Work at index 2.
        EXPECT_EQ(Current(), 2);
        SavePicture("graphs_dialog.png");
        ClickIn(*graphs, ids::Delete);
    });
    script.Then([&] {
        EXPECT_EQ(Entries(), (std::vector<std::string>{"Cost", "Load"}));
        // The deleted entry was the last, so the current one moves up from 2 to 1.
        EXPECT_EQ(Current(), 1);
        // Not selected until OK.
        EXPECT_EQ(SelectedGraph(), &work);
        ClickIn(*graphs, win::IDOK);
    });
    EXPECT_EQ(RunGraphs(script), 1);
    EXPECT_EQ(SelectedGraph(), &load);
    EXPECT_TRUE(Told(change_codes::kGraphsChanged));
}

TEST_F(GraphDialogsTest, TheSelectionIsRecordedWhileABatchIsRecorded)
{
    // Static for the hook's sake, as it has no captures, and cleared because it keeps its contents
    // if the test is run again.
    static std::vector<std::string> recorded;
    recorded.clear();
    GetFrameServices().batchIsRecording = [] { return true; };
    // Kind and name are joined into one string, so the single comparison with "20 Load" checks
    // both and also that just one selection was recorded.
    GetBatchServices().recordSelect = [](int16_t kind, const char* name) {
        recorded.push_back(std::to_string(kind) + " " + name);
        return true;
    };
    Add("Cost");
    Add("Load");
    graphs = std::make_unique<GraphsDialog>(frame.get(), frame.get());
    UserScript script;
    script.Then([&] {
        EXPECT_EQ(Current(), 0);
        win::SendMessage(graphs->ControlHandle(ids::List), win::LB_SETCURSEL, 1, 0);
        ClickIn(*graphs, win::IDOK);
    });
    EXPECT_EQ(RunGraphs(script), 1);
    EXPECT_EQ(recorded, std::vector<std::string>{"20 Load"});
    EXPECT_FALSE(Told(change_codes::kBatchCommandsChanged)) << "the batch list tells of what it records";
}

TEST_F(GraphDialogsTest, ARenameToAnotherGraphsNameInAnyCaseKeepsEditGraphOpen)
{
    Add("Load");
    GraphDefinition& cost = Add("Cost");
    edit = std::make_unique<EditGraphDialog>(frame.get(), frame.get(), cost, false);
    UserScript script;
    script.Then([&] {
        win::SetFocus(edit->ControlHandle(ids::Name));
        win::SetWindowText(edit->ControlHandle(ids::Name), "LOAD");
        // Text set by the program does not count as typed, so the modified flag is set by hand to
        // make the dialog see an edited name.
        win::SendMessage(edit->ControlHandle(ids::Name), win::EM_SETMODIFY, 1, 0);
        ClickIn(*edit, win::IDOK);
    });
    script.Then([&] {
        // The refusal shows its message, leaves the dialog running, puts the old name back and
        // returns the focus to the name field.
        EXPECT_EQ(boxes, std::vector<std::string>{"That name is already being used."});
        EXPECT_FALSE(edit->isEnded());
        char text[64] = {};
        win::GetWindowText(edit->ControlHandle(ids::Name), text, int16_t(sizeof text));
        EXPECT_STREQ(text, "Cost");
        EXPECT_EQ(win::GetFocus(), edit->ControlHandle(ids::Name));
        // Its own name in other letters is taken.
        win::SetWindowText(edit->ControlHandle(ids::Name), "COST");
        win::SendMessage(edit->ControlHandle(ids::Name), win::EM_SETMODIFY, 1, 0);
        ClickIn(*edit, win::IDOK);
    });
    EXPECT_TRUE(([&] {
        script.Start();
        return edit->Run();
    })());
    EXPECT_TRUE(script.Finished());
    // The new spelling reaches the graph through the accepted OK, the name check having passed
    // over the graph being edited.
    EXPECT_EQ(cost.name, "COST");
}

TEST_F(GraphDialogsTest, EditGraphTakesMoreItemsThanItShowsAndDeletesABlockOfWholeRows)
{
    GraphDefinition& load = Add("Load");
    edit = std::make_unique<EditGraphDialog>(frame.get(), frame.get(), load, false);
    SheetGrid* grid = nullptr;
    UserScript script;
    script.Then([&] {
        DialogGridTable& items = edit->Items();
        // Twelve items, more than the ten rows the grid shows: the empty row stays after them.
        for (int16_t row = 0; row < 12; ++row)
            ASSERT_TRUE(items.EnterText(row, columns::CustomName, "Item " + std::to_string(row))) << row;
        // Twelve items and the empty row.
        EXPECT_EQ(items.RowCount(), 13);
        grid = dynamic_cast<SheetGrid*>(Window::FromHandle(items.Handle()));
        ASSERT_NE(grid, nullptr);
        // One cell selected: Delete removes nothing.
        (void)grid->SetCurrentCell(3, 1, true);
        ClickIn(*edit, ids::DeleteItems);
    });
    script.Then([&] {
        // Still 13: a single selected cell is not a whole row, so the click on Delete changed
        // nothing.
        EXPECT_EQ(edit->Items().RowCount(), 13);
        // Rows 4 to 6 as whole rows, as a drag over their row titles selects them.
        (void)grid->SetCurrentCell(4, 0, true);
        ASSERT_TRUE(grid->SelectRange(1, 4, 6, 0, 0, true));
        ClickIn(*edit, ids::DeleteItems);
    });
    script.Then([&] {
        DialogGridTable& items = edit->Items();
        // 13 less the three selected rows. Item 3 stays in row 3 and Item 7 moves up from row 7 to
        // row 4, so the grid's row numbers match those of the item table.
        EXPECT_EQ(items.RowCount(), 10);
        EXPECT_EQ(items.GetCellText(3, columns::CustomName), "Item 3");
        EXPECT_EQ(items.GetCellText(4, columns::CustomName), "Item 7");
        ClickIn(*edit, win::IDOK);
    });
    script.Start();
    EXPECT_TRUE(edit->Run());
    EXPECT_TRUE(script.Finished());
    // The empty row is not stored: Items 0 to 3 and 7 to 11 make nine, and Item 11 ends up at
    // index 8.
    ASSERT_EQ(load.items.size(), 9u);
    EXPECT_EQ(load.items[8].customName, "Item 11");
}

TEST_F(GraphDialogsTest, EditGraphChangesItsTargetOnlyOnOk)
{
    GraphDefinition& cost = Add("Cost");
    cost.items.emplace_back();
    // Units, so the field caption starts without "(Costs)" and the click on Costs has something to
    // change.
    cost.units = 1;
    edit = std::make_unique<EditGraphDialog>(frame.get(), frame.get(), cost, false);
    UserScript script;
    script.Then([&] {
        EXPECT_TRUE(win::SendMessage(edit->ControlHandle(ids::Units), win::BM_GETCHECK, 0, 0) == 1);
        EXPECT_EQ(edit->Items().GetCellText(0, columns::Field), "Effort");
        EXPECT_EQ(edit->Items().RowCount(), 2);
        SavePicture("edit_graph_dialog.png");
        ClickIn(*edit, ids::Costs);
        ClickIn(*edit, ids::Stacked);
    });
    script.Then([&] {
        EXPECT_EQ(edit->Items().GetCellText(0, columns::Field), "Effort (Costs)");
        EXPECT_TRUE(win::SendMessage(edit->ControlHandle(ids::Stacked), win::BM_GETCHECK, 0, 0) == 1);
        EXPECT_FALSE(win::SendMessage(edit->ControlHandle(ids::SideBySide), win::BM_GETCHECK, 0, 0) == 1);
        // Row 1 is the empty row, so the text adds a second item to the working copy and the row
        // count goes from 2 to 3. The refused White afterwards shows its message but leaves that
        // item in place.
        EXPECT_TRUE(edit->Items().EnterText(1, columns::Type, "l"));
        EXPECT_FALSE(edit->Items().EnterText(1, columns::Colour, "White"));
        EXPECT_EQ(boxes, std::vector<std::string>{"The graph color \"White\" does not exist."});
        EXPECT_EQ(edit->Items().RowCount(), 3);
        // The target is untouched until OK.
        EXPECT_EQ(cost.units, 1);
        EXPECT_EQ(cost.items.size(), 1u);
        ClickIn(*edit, win::IDCANCEL);
    });
    script.Start();
    EXPECT_FALSE(edit->Run());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(cost.units, 1);
    EXPECT_EQ(cost.items.size(), 1u);
    // Cancel must not mark the setup file either.
    EXPECT_TRUE(Marks().empty());

    // A new dialog starts again from the target, so nothing of the cancelled changes is carried
    // over and row 1 is once more the empty row.
    edit = std::make_unique<EditGraphDialog>(frame.get(), frame.get(), cost, false);
    UserScript again;
    again.Then([&] {
        ClickIn(*edit, ids::Costs);
        EXPECT_TRUE(edit->Items().EnterText(1, columns::Type, "l"));
        ClickIn(*edit, win::IDOK);
    });
    again.Start();
    EXPECT_TRUE(edit->Run());
    EXPECT_EQ(cost.units, 0);
    ASSERT_EQ(cost.items.size(), 2u);
    EXPECT_EQ(cost.items[1].type, GraphItemType::Line);
    EXPECT_EQ(cost.items[1].pattern, 5);
    // The whole list is compared: one accepted edit makes exactly one mark.
    EXPECT_EQ(Marks(), std::vector<uint16_t>{2});
}

}  // namespace
