// Choice combo boxes: filled from a list of string ids, selected by position or by id.
#include <gtest/gtest.h>

#include "draw/choice_combo_box.h"
#include "draw/font_selection_dialog.h"
#include "platform/classlib/dialog_window.h"
#include "platform/user/controls.h"
#include "tests/draw/draw_test_support.h"

namespace {

using namespace drawtest;

// Checks combo boxes filled from zero-terminated word lists, whose first word is the zero-based
// position to select and whose other words are string ids. The same list goes to the constructor,
// to Fill and to SelectById, so a position in the box is the id's index in the array less one. A
// selection that cannot be met reads back as -1. Widths are compared with text measured by the
// parent window, which ties the box to its parent's font.
constexpr uint16_t kColours[] = {1, 6066, 6067, 6068, 0};  // Red, Green, Magenta; Green first

class ChoiceComboBoxTest : public WindowTest {
protected:
    static std::vector<std::string> Items(const ChoiceComboBox& box)
    {
        std::vector<std::string> items;
        for (int16_t i = 0; i < box.GetCount(); ++i)
            items.push_back(box.GetString(i));
        return items;
    }
};

TEST(CountChoicesTest, Counts)
{
    EXPECT_EQ(CountChoices(kColours), 3);
    // The first word is a position, so a 0 there does not end the list; the second 0 does, leaving
    // no items.
    constexpr uint16_t empty[] = {0, 0};
    EXPECT_EQ(CountChoices(empty), 0);
    EXPECT_EQ(CountChoices(nullptr), 0);
}

TEST_F(ChoiceComboBoxTest, FillsInListOrderAndSelectsTheFirstWord)
{
    PaintedFrame frame;
    ChoiceComboBox box(&frame, 101, Point(10, 10), Dimension(120, 100), win::CBS_DROPDOWNLIST, kColours);
    EXPECT_EQ(Items(box), (std::vector<std::string>{"Red", "Green", "Magenta"}));
    // Position 1 counts from zero, hence Green and not Red.
    EXPECT_EQ(box.GetSelection(), 1);
    // Filling again replaces the items.
    constexpr uint16_t patterns[] = {0, 6072, 6079, 0};
    box.Fill(patterns);
    EXPECT_EQ(Items(box), (std::vector<std::string>{"Blank", "Solid"}));
    EXPECT_EQ(box.GetSelection(), 0);
    // A null list is accepted and still clears the old items, and the selection goes with them.
    box.Fill(nullptr);
    EXPECT_EQ(box.GetCount(), 0);
    EXPECT_EQ(box.GetSelection(), -1);
}

TEST_F(ChoiceComboBoxTest, AFirstWordPastTheItemsSelectsNothing)
{
    PaintedFrame frame;
    constexpr uint16_t list[] = {5, 6064, 6065, 0};
    // Position 5 is beyond the two items; it is neither clamped to the last one nor replaced by
    // the first.
    ChoiceComboBox box(&frame, 101, Point(10, 10), Dimension(120, 100), win::CBS_DROPDOWNLIST, list);
    EXPECT_EQ(box.GetCount(), 2);
    EXPECT_EQ(box.GetSelection(), -1);
}

TEST_F(ChoiceComboBoxTest, SelectById)
{
    PaintedFrame frame;
    ChoiceComboBox box(&frame, 101, Point(10, 10), Dimension(120, 100), win::CBS_DROPDOWNLIST, kColours);
    // 6068 is at index 3 of the array, behind the position word, so it is item 2.
    box.SelectById(kColours, 6068);
    EXPECT_EQ(box.GetSelection(), 2);
    box.SelectById(kColours, 6066);
    EXPECT_EQ(box.GetSelection(), 0);
    // Item 0 is selected at this point, so -1 shows that an unknown id clears the selection and
    // does not leave the old one standing.
    box.SelectById(kColours, 6071);  // not in the list
    EXPECT_EQ(box.GetSelection(), -1);
}

TEST_F(ChoiceComboBoxTest, WidestItemWidthAddsTwoEms)
{
    PaintedFrame frame;
    ChoiceComboBox box(&frame, 101, Point(10, 10), Dimension(120, 100), win::CBS_DROPDOWNLIST, kColours);
    const int16_t expected = int16_t(frame.TextSize("Magenta").Width() + frame.TextSize("MM").Width());
    // Guards the expectation above: Magenta must be wider than Green, or the sum would be built on
    // the wrong item.
    EXPECT_GT(frame.TextSize("Magenta").Width(), frame.TextSize("Green").Width());
    EXPECT_EQ(box.WidestItemWidth(), expected);
}

TEST_F(ChoiceComboBoxTest, AttachesToAComboBoxOfADialogResource)
{
    PaintedFrame frame;
    // Any dialog resource with a drop-down list serves: the Font Selection dialog's size box.
    DialogWindow dialog(&frame, kFontSelectionDialogId, false);
    // Without this control in the resource there would be nothing to attach to, so the test stops
    // here.
    ASSERT_NE(dialog.ControlHandle(6093), 0);
    ChoiceComboBox box(&dialog, 6093, kColours);
    // The box takes over the dialog's existing control and creates no second window, yet is filled
    // and selected just like a created one.
    EXPECT_EQ(box.Handle(), dialog.ControlHandle(6093));
    EXPECT_EQ(Items(box), (std::vector<std::string>{"Red", "Green", "Magenta"}));
    EXPECT_EQ(box.GetSelection(), 1);
    // Texts are measured in the dialog's font.
    EXPECT_EQ(box.WidestItemWidth(), int16_t(dialog.TextSize("Magenta").Width() + dialog.TextSize("MM").Width()));
}

}  // namespace
