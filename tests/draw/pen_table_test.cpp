// The shared pen table: standard pens, counted custom pens, printer pens on demand.
#include <gtest/gtest.h>

#include "draw/color_choice.h"
#include "draw/pen_table.h"
#include "platform/gdi/gdi.h"
#include "tests/draw/draw_test_support.h"

namespace {

using namespace drawtest;

// Runs pens through their whole life in the table, from acquiring by style, width and colour,
// through lookup by index, to release. The fixture makes a new table after the window set-up and
// destroys it before that is undone, so an index handed out in one test means nothing in the next.
// A test passes the same printer flag to AcquirePen and ReleasePen, because an entry holds a
// screen pen and a printer pen that are counted apart. The mappings from colour and line style
// choices need no table, so their tests at the end run without the fixture.
class PenTableTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        CreatePenTable();
    }
    void TearDown() override
    {
        DestroyPenTable();
        WindowTest::TearDown();
    }
    // Compares pens by their GDI object, which shows whether a pen was shared or made anew; equal
    // attributes could not tell. Answers 0 when the entry has no such pen.
    static win::HGDIOBJ Handle(int16_t index, bool forPrinter = false)
    {
        const Pen* pen = GetPen(index, forPrinter);
        return pen ? pen->Handle() : 0;
    }
};

TEST_F(PenTableTest, StandardPensHaveTheirStyleWidthAndColour)
{
    struct Case {
        int16_t index, style, width;
        Color color;
    };
    const Case cases[] = {
        {1, win::PS_SOLID, 1, Color(0, 0, 0)},       {2, win::PS_SOLID, 1, Color(255, 0, 0)},
        {3, win::PS_SOLID, 1, Color(0, 255, 0)},     {4, win::PS_SOLID, 1, Color(0, 0, 255)},
        {5, win::PS_SOLID, 1, Color(255, 0, 255)},   {6, win::PS_SOLID, 1, Color(255, 255, 0)},
        {7, win::PS_SOLID, 1, Color(0, 255, 255)},   {8, win::PS_SOLID, 1, Color(192, 192, 192)},
        {9, win::PS_SOLID, 1, Color(255, 255, 255)}, {10, win::PS_SOLID, 1, Color(168, 168, 168)},
        {11, win::PS_SOLID, 1, Color(84, 84, 84)},   {12, win::PS_DOT, 1, Color(0, 0, 0)},
        {13, win::PS_NULL, 1, Color(255, 255, 255)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetPenStyle(c.index), c.style) << c.index;
        EXPECT_EQ(GetPenWidth(c.index), c.width) << c.index;
        EXPECT_EQ(GetPenColor(c.index), c.color) << c.index;
        const Pen* pen = GetPen(c.index, false);
        ASSERT_NE(pen, nullptr) << c.index;
        EXPECT_EQ(pen->Style(), c.style) << c.index;
        // For the null pen only the table's own record of width 1 and white is checked, not what
        // the pen object says.
        if (c.style != win::PS_NULL) {
            EXPECT_EQ(pen->Width(), c.width) << c.index;
            EXPECT_EQ(pen->GetColor(), c.color) << c.index;
        }
    }
    // Entry 13 holds the stock object itself, not a pen made for the table.
    EXPECT_EQ(Handle(13), win::GetStockObject(win::NULL_PEN));
    EXPECT_EQ(GetPen(0, false), nullptr);
    EXPECT_EQ(GetPen(30, false), nullptr);
    EXPECT_EQ(GetPenStyle(14), 0);  // free
    EXPECT_EQ(GetPenWidth(14), 0);
    // A bad index answers black, the same as pen 1, so the colour alone cannot tell a missing pen
    // from a black one.
    EXPECT_EQ(GetPenColor(-1), Color::Black());
}

TEST_F(PenTableTest, AcquiringFindsStandardAndSharesCustomPens)
{
    // A match with a standard pen takes up no custom entry, which is why the dashed pen below
    // still gets the first one.
    EXPECT_EQ(AcquirePen(win::PS_SOLID, 1, Color(0, 0, 0), false), 1);
    EXPECT_EQ(AcquirePen(win::PS_DOT, 1, Color(0, 0, 0), false), 12);
    const int16_t dashed = AcquirePen(win::PS_DASH, 1, Color(255, 0, 0), false);
    EXPECT_EQ(dashed, kFirstCustomPen);
    const win::HGDIOBJ object = Handle(dashed);
    // The same style, width and colour add a use to the existing entry. With two uses counted, the
    // first release below must leave the object alone and only the second frees the entry.
    EXPECT_EQ(AcquirePen(win::PS_DASH, 1, Color(255, 0, 0), false), dashed);
    EXPECT_EQ(Handle(dashed), object);
    EXPECT_EQ(AcquirePen(win::PS_DASH, 2, Color(255, 0, 0), false), dashed + 1);  // width differs
    EXPECT_EQ(GetPenStyle(dashed), win::PS_DASH);
    EXPECT_EQ(GetPen(dashed, false)->GetColor(), Color(255, 0, 0));
    ReleasePen(dashed, false);
    EXPECT_EQ(Handle(dashed), object);
    ReleasePen(dashed, false);
    EXPECT_EQ(GetPen(dashed, false), nullptr);
    EXPECT_EQ(GetPenStyle(dashed), 0);
    // Standard pens are never released.
    ReleasePen(1, false);
    EXPECT_NE(GetPen(1, false), nullptr);
}

TEST_F(PenTableTest, AFullTableFallsBackToTheStandardPenOfTheColour)
{
    // Each request has its own width, from 3 up, so none is shared and the custom entries fill in
    // order. Pen 4 is blue too, but 1 wide, so it never matches.
    for (int16_t i = 0; i < kPenTableSize - kFirstCustomPen; ++i)
        EXPECT_EQ(AcquirePen(win::PS_SOLID, int16_t(3 + i), Color(0, 0, 255), false), kFirstCustomPen + i);
    // The caller may get a pen unlike the one it asked for, here solid and 1 wide, or 0 when the
    // colour has no standard pen.
    EXPECT_EQ(AcquirePen(win::PS_DASH, 5, Color(0, 0, 255), false), 4);  // style and width dropped
    EXPECT_EQ(AcquirePen(win::PS_DASH, 5, Color(1, 2, 3), false), 0);    // not a pure colour
}

TEST_F(PenTableTest, PrinterPensAreMadeOnDemandAndDroppedTogether)
{
    const int16_t custom = AcquirePen(win::PS_DASHDOT, 3, Color(9, 8, 7), false);
    // Acquiring for the screen leaves the printer half empty; the lookup with the printer flag
    // then makes that pen from the entry's style, width and colour.
    EXPECT_FALSE(ThePenTable()->Entry(custom)->printer.Exists());
    const Pen* printer = GetPen(custom, true);
    ASSERT_NE(printer, nullptr);
    EXPECT_NE(printer->Handle(), Handle(custom));
    EXPECT_EQ(printer->Style(), win::PS_DASHDOT);
    EXPECT_EQ(printer->Width(), 3);
    EXPECT_EQ(printer->GetColor(), Color(9, 8, 7));
    EXPECT_NE(GetPen(1, true), nullptr);
    EXPECT_EQ(GetPen(custom + 1, true), nullptr);  // a free entry gets nothing
    EXPECT_EQ(GetPen(0, true), nullptr);
    // Acquiring for the printer counts the printer pen alone.
    EXPECT_EQ(AcquirePen(win::PS_DASHDOT, 3, Color(9, 8, 7), true), custom);
    // ExtraUses counts the uses beyond the first. The lookup above made the printer pen with 0
    // extra, and this acquire raises it to 1, while the screen pen stays at 0.
    EXPECT_EQ(ThePenTable()->Entry(custom)->printer.ExtraUses(), 1);
    EXPECT_EQ(ThePenTable()->Entry(custom)->screen.ExtraUses(), 0);
    // Printer pens go whatever their count: the custom one still had an extra use. The screen pens
    // stay.
    ReleasePrinterPens();
    for (int16_t i = 0; i < kPenTableSize; ++i)
        EXPECT_FALSE(ThePenTable()->Entry(i)->printer.Exists()) << i;
    EXPECT_NE(GetPen(custom, false), nullptr);
    EXPECT_NE(GetPen(custom, true), nullptr);  // made again on demand
}

TEST_F(PenTableTest, APrinterOnlyPenFreesItsEntryWhenReleased)
{
    const int16_t index = AcquirePen(win::PS_SOLID, 4, Color(50, 60, 70), true);
    // The screen pen is not made on demand as the printer's is, so the lookup finds none although
    // the entry is taken and knows its width.
    EXPECT_EQ(GetPen(index, false), nullptr);
    EXPECT_EQ(GetPenWidth(index), 4);
    ReleasePen(index, true);
    EXPECT_EQ(GetPenWidth(index), 0);
    // The freed index goes to the next new pen, so an index kept after its release would name a
    // different pen.
    EXPECT_EQ(AcquirePen(win::PS_SOLID, 5, Color(50, 60, 70), false), index);
}

TEST_F(PenTableTest, WithoutATableEverythingAnswersNone)
{
    // TearDown destroys the table again, so destroying must also work when there is none.
    DestroyPenTable();
    EXPECT_EQ(GetPen(1, false), nullptr);
    EXPECT_EQ(AcquirePen(win::PS_SOLID, 1, Color(0, 0, 0), false), 0);
    EXPECT_EQ(GetPenStyle(12), 0);
    EXPECT_EQ(GetPenWidth(1), 0);
    EXPECT_EQ(GetPenColor(2), Color::Black());
    ReleasePen(14, false);
    ReleasePrinterPens();
}

TEST(ColorChoiceMappingTest, IndexesAndColours)
{
    struct Case {
        ColorChoice choice;
        int16_t brush, pen;
        Color color;
    };
    // For each of the eight colours the brush index is the pen index plus one. The two values past
    // the end give index 0 and black.
    const Case cases[] = {
        {kColorBlack, 2, 1, Color(0, 0, 0)},
        {kColorCyan, 8, 7, Color(0, 255, 255)},
        {kColorRed, 3, 2, Color(255, 0, 0)},
        {kColorGreen, 4, 3, Color(0, 255, 0)},
        {kColorMagenta, 6, 5, Color(255, 0, 255)},
        {kColorYellow, 7, 6, Color(255, 255, 0)},
        {kColorBlue, 5, 4, Color(0, 0, 255)},
        {kColorWhite, 10, 9, Color(255, 255, 255)},
        {8, 0, 0, Color(0, 0, 0)},
        {0xFFFF, 0, 0, Color(0, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorChoiceToBrushIndex(c.choice), c.brush) << c.choice;
        EXPECT_EQ(ColorChoiceToPenIndex(c.choice), c.pen) << c.choice;
        EXPECT_EQ(ColorChoiceToColor(c.choice), c.color) << c.choice;
        // Left out for values past the end: their colour is black, which maps back to brush 2 and
        // pen 1, not to 0.
        if (c.choice < 8) {
            EXPECT_EQ(StandardBrushForColor(c.color), c.brush);
            EXPECT_EQ(StandardPenForColor(c.color), c.pen);
        }
    }
    // Only exact colours match; red that is off by one already finds nothing.
    EXPECT_EQ(StandardBrushForColor(Color(254, 0, 0)), 0);
    EXPECT_EQ(StandardPenForColor(Color(128, 128, 128)), 0);
}

TEST(LineStyleTest, PenStyleAndWidth)
{
    struct Case {
        LineStyleChoice style;
        int16_t penStyle, width;
    };
    // Thick is a solid pen of width 2, not a style of its own. Values outside the named choices,
    // here 0 and 6, fall back to solid, 1 wide.
    const Case cases[] = {{kLineSolid, win::PS_SOLID, 1}, {kLineDotted, win::PS_DOT, 1},
                          {kLineDashed, win::PS_DASH, 1}, {kLineDashDot, win::PS_DASHDOT, 1},
                          {kLineThick, win::PS_SOLID, 2}, {0, win::PS_SOLID, 1},
                          {6, win::PS_SOLID, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(LineStyleToPenStyle(c.style), c.penStyle) << c.style;
        EXPECT_EQ(LineStyleToPenWidth(c.style), c.width) << c.style;
    }
}

}  // namespace
