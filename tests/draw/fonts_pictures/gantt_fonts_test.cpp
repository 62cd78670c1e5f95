// The Gantt chart's and the time axis's pooled fonts: made on first use in their default
// sizes and styles, kept, and resolved again after a printer change.
#include "draw/font_pool.h"
#include "draw/gantt_fonts.h"
#include "font_fixture.h"

namespace {

using fonttest::MakeFace;
using fonttest::MakeList;

class GanttFontsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<std::unique_ptr<FontFace>> screen;
        // The 8 point plain and bold sizes serve the Gantt and time axis defaults; 10 exists only
        // here, not in the printer list.
        screen.push_back(MakeFace("Arial", true, false, 96, {{8}, {8, true}, {10}}));
        pool.SetScreenResolution(96);
        pool.SetFontFaceList(false, MakeList(false, 96, std::move(screen)));
        pool.SetPrinterDevice(0, 300);
        pool.SetFontFaceList(true, PrinterList());
    }
    // Runs while all three members are still alive. The pool is declared first and so destroyed
    // last, after the settings that hold its entries.
    void TearDown() override
    {
        ForgetGanttFonts(pool, preferences);
        ForgetTimeAxisFont(pool, axis);
    }
    // Builds a new list on each call, so the printer change in the last test brings in different
    // face objects with the same sizes.
    static std::unique_ptr<FontFaceList> PrinterList()
    {
        std::vector<std::unique_ptr<FontFace>> faces;
        faces.push_back(MakeFace("Arial", true, true, 300, {{8}, {8, true}}));
        return MakeList(true, 300, std::move(faces));
    }
    FontPool pool;
    GanttPreferences preferences;
    TimeAxisSettings axis;
};

TEST_F(GanttFontsTest, EachSlotStartsAsTheDefaultFaceInItsSizeAndStyle)
{
    for (int16_t index = 0; index < GanttPreferences::kFontCount; ++index) {
        FontEntry* entry = GanttFont(pool, preferences, index);
        ASSERT_NE(entry, nullptr) << index;
        EXPECT_EQ(entry->points, 8) << index;
        EXPECT_FALSE(entry->bold) << index;
        EXPECT_EQ(GanttFont(pool, preferences, index), entry) << "made once, then kept";
    }
    // Valid indexes run from 0 to kFontCount - 1; the values on either side give null.
    EXPECT_EQ(GanttFont(pool, preferences, -1), nullptr);
    EXPECT_EQ(GanttFont(pool, preferences, GanttPreferences::kFontCount), nullptr);

    FontEntry* axisFont = TimeAxisFont(pool, axis);
    ASSERT_NE(axisFont, nullptr);
    EXPECT_EQ(axisFont->points, 8);
    EXPECT_TRUE(axisFont->bold);
}

TEST_F(GanttFontsTest, AStoredEntryIsKeptAndMovesWithAPrinterChange)
{
    bool exact = false;
    // Size 10 differs from the default 8, so getting this entry back shows that the stored font
    // was not replaced by the default one.
    FontEntry* ten = pool.LookupFont("Arial", 10, false, false, false, exact);
    ASSERT_NE(ten, nullptr);
    SetGanttFont(pool, preferences, 4, ten);
    EXPECT_EQ(GanttFont(pool, preferences, 4), ten);

    FontEntry* onPrinter = pool.LookupFont("Arial", 8, true, false, true, exact);
    ASSERT_TRUE(onPrinter && onPrinter->face->IsPrinterFace());
    SetTimeAxisFont(pool, axis, onPrinter);
    // A new printer list: the registered slot is moved to the new list's entry.
    pool.ChangePrinterList(PrinterList(), 300);
    // Reads the field directly: TimeAxisFont makes a font when there is none, which would hide a
    // slot that the change had left empty.
    ASSERT_NE(axis.font, nullptr);
    EXPECT_TRUE(axis.font->face->IsPrinterFace());
    // Comparing face pointers proves the move, since the old list's Arial has the same name, size
    // and style.
    EXPECT_EQ(axis.font->face, pool.GetFontFaceList(true)->At(0));
    EXPECT_TRUE(axis.font->bold);
}

}  // namespace
