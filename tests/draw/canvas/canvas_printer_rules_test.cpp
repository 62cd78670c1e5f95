// What a printer canvas does with lines, text and boxes a printer cannot render like the screen.
#include <gtest/gtest.h>

#include "draw/canvas_printer_rules.h"
#include "platform/gdi/gdi_types.h"

namespace {

// Checks the rules that turn a line, text or box meant for the screen into what a printer is
// given. Each rule is a function of the drawing values and a PageSetupFields, so no window or
// fixture is needed. A helper builds that setup from colour, mapping and resolution, and the tests
// compare the pen, pen index or spacing that comes back.
const Color kRedColor(255, 0, 0);
const Color kGreyColor(192, 192, 192);

PageSetupFields Printer(bool color, bool mapToBlack, int16_t dpi = 300)
{
    PageSetupFields setup;
    setup.colorPrinter = color ? 1 : 0;
    setup.mapColorsToBlack = mapToBlack ? 1 : 0;
    setup.printerDpiX = setup.printerDpiY = dpi;
    return setup;
}

TEST(CanvasPrinterRulesTest, LinePens)
{
    struct Case {
        const char* name;
        int16_t style;
        int16_t width;
        Color color;
        PageSetupFields setup;
        bool substitute;
        int16_t width2;
        Color color2;
        bool dashed;
    } cases[] = {
        {"red width 2 on black and white", win::PS_SOLID, 2, kRedColor, Printer(false, false), true, 6, Color::Black(),
         false},
        {"red width 2 in colour", win::PS_SOLID, 2, kRedColor, Printer(true, false), true, 6, kRedColor, false},
        {"red hairline in colour", win::PS_SOLID, 1, kRedColor, Printer(true, false), false, 1, kRedColor, false},
        {"red hairline mapped to black", win::PS_SOLID, 1, kRedColor, Printer(true, true), true, 1, Color::Black(),
         false},
        {"white stays white", win::PS_SOLID, 1, Color::White(), Printer(false, true), false, 1, Color::White(), false},
        {"black hairline", win::PS_SOLID, 1, Color::Black(), Printer(false, false), false, 1, Color::Black(), false},
        {"dotted line", win::PS_DOT, 1, Color::Black(), Printer(false, false), true, 3, Color::Black(), true},
        {"dashed at 600 dpi", win::PS_DASH, 1, Color::Black(), Printer(false, false, 600), true, 6, Color::Black(),
         true},
        {"thin dash keeps its width at low resolution", win::PS_DASH, 2, Color::Black(), Printer(false, false, 50),
         true, 2, Color::Black(), true},
        {"wide pen clamped to 16 bits", win::PS_SOLID, 30000, Color::Black(), Printer(false, false, 30000), true, 32767,
         Color::Black(), false},
    };
    // The expected widths fit width * dpi / 100: 2 at 300 dpi gives 6. A dash of 2 at 50 dpi would
    // give 1, so it keeps 2, and 30000 at 30000 dpi would give 9000000, so it stops at 32767. A
    // solid hairline is not widened, so it is substituted only when its colour changes.
    for (const Case& c : cases) {
        const PrinterLinePen pen = PrinterPenForLine(c.style, c.width, c.color, c.setup);
        EXPECT_EQ(pen.substitute, c.substitute) << c.name;
        EXPECT_EQ(pen.width, c.width2) << c.name;
        EXPECT_EQ(pen.color, c.color2) << c.name;
        EXPECT_EQ(pen.dashed, c.dashed) << c.name;
    }
}

TEST(CanvasPrinterRulesTest, ANullPenIsInvisibleWhateverItsWidth)
{
    // Red at width 4 on a black and white printer would otherwise call for a wider, black pen;
    // neither rule may turn an invisible line into a drawn one.
    for (const int16_t width : {int16_t(1), int16_t(4)}) {
        const PrinterLinePen pen = PrinterPenForLine(win::PS_NULL, width, kRedColor, Printer(false, false));
        EXPECT_TRUE(pen.invisible) << width;
        EXPECT_FALSE(pen.substitute) << width;
    }
    EXPECT_FALSE(PrinterPenForLine(win::PS_DOT, 1, kRedColor, Printer(false, false)).invisible);
}

TEST(CanvasPrinterRulesTest, TextTakesThePenColourOnlyOnAColourPrinter)
{
    EXPECT_EQ(PrinterTextPenIndex(2, Printer(true, false)), 2);
    // With no pen, index 0, text still needs a colour and gets pen 1.
    EXPECT_EQ(PrinterTextPenIndex(0, Printer(true, false)), 1);
    EXPECT_EQ(PrinterTextPenIndex(2, Printer(false, false)), 1);
}

TEST(CanvasPrinterRulesTest, OutlinePenOfABox)
{
    // Black when colours are mapped or the printer is black and white, unless the box is white.
    EXPECT_EQ(PrinterOutlinePenIndex(kRedColor, Printer(false, false)), 1);
    EXPECT_EQ(PrinterOutlinePenIndex(kRedColor, Printer(true, true)), 1);
    EXPECT_EQ(PrinterOutlinePenIndex(Color::White(), Printer(false, false)), 9);
    // In colour: the standard pen of the nearest pure colour.
    EXPECT_EQ(PrinterOutlinePenIndex(kRedColor, Printer(true, false)), 2);
    // Each component goes to the nearer of 0 and 255: 200, 30, 220 becomes 255, 0, 255, which is
    // pen 5. Grey 192 is nearer 255 throughout, so it gets pen 9 like a white box.
    EXPECT_EQ(PrinterOutlinePenIndex(Color(200, 30, 220), Printer(true, false)), 5);
    EXPECT_EQ(PrinterOutlinePenIndex(kGreyColor, Printer(true, false)), 9);
    EXPECT_EQ(NearestStandardPen(Color(10, 20, 30)), 1);
}

TEST(CanvasPrinterRulesTest, HatchSpacingIsATwentyFifthOfAnInch)
{
    // 300 / 25 = 12 and 600 / 25 = 24 dots, so the gap has the same length on paper at both
    // resolutions.
    EXPECT_EQ(PrinterHatchSpacing(Printer(false, false, 300)), 12);
    EXPECT_EQ(PrinterHatchSpacing(Printer(false, false, 600)), 24);
}

}  // namespace
