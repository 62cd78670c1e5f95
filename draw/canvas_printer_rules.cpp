/*
 * Works out from the page setup which pen, text colour and hatch spacing stand in for screen
 * attributes on paper. The functions keep no state and draw nothing. Line and outline colours
 * share one test for mapping to black, while text looks only at whether the printer has colour.
 */
#include "draw/canvas_printer_rules.h"

#include <algorithm>

#include "draw/color_choice.h"
#include "draw/pen_table.h"
#include "platform/gdi/gdi_types.h"

namespace {

bool IsWhite(Color color) { return color == Color::White(); }

uint8_t Nearest(uint8_t component) { return component >= 128 ? 255 : 0; }

}  // namespace

bool PrinterMapsColorsToBlack(const PageSetupFields& setup)
{
    return setup.mapColorsToBlack != 0 || setup.colorPrinter == 0;
}

PrinterLinePen PrinterPenForLine(int16_t style, int16_t width, Color color, const PageSetupFields& setup)
{
    PrinterLinePen pen;
    pen.width = width;
    pen.color = color;
    // A null pen stays invisible on paper: no solid stand-in is drawn for it.
    if (style == win::PS_NULL) {
        pen.invisible = true;
        return pen;
    }
    // Black needs no change, so a solid black pen of width 1 leaves substitute false and the
    // table's pen serves.
    if (PrinterMapsColorsToBlack(setup) && !IsWhite(color) && color != Color::Black()) {
        pen.color = Color::Black();
        pen.substitute = true;
    }
    const bool solid = style == win::PS_SOLID;
    if (width > 1 || !solid) {
        pen.substitute = true;
        // Widths are in screen pixels of about a hundredth of an inch: the same on paper.
        const uint32_t scaled =
            uint32_t(std::max<int16_t>(width, 0)) * uint32_t(std::max<int16_t>(setup.printerDpiY, 0)) / 100u;
        // A width of 4 at 300 dots per inch becomes 12; at 72 it would shrink to 2, so the pen's
        // own 4 is kept. The cap keeps the result within int16_t.
        pen.width =
            int16_t(std::min<uint32_t>(std::max<uint32_t>(scaled, uint32_t(std::max<int16_t>(width, 0))), 32767u));
        pen.dashed = !solid && style != win::PS_NULL;
    }
    return pen;
}

int16_t PrinterTextPenIndex(int16_t penIndex, const PageSetupFields& setup)
{
    if (setup.colorPrinter)
        return penIndex == 0 ? kBlackPen : penIndex;
    return kBlackPen;
}

int16_t PrinterOutlinePenIndex(Color brushColor, const PageSetupFields& setup)
{
    if (PrinterMapsColorsToBlack(setup) && !IsWhite(brushColor))
        return kBlackPen;
    return NearestStandardPen(brushColor);
}

int16_t NearestStandardPen(Color color)
{
    // A colour of (200, 100, 130) is looked up as (255, 0, 255).
    return StandardPenForColor(Color(Nearest(color.Red()), Nearest(color.Green()), Nearest(color.Blue())));
}

int16_t PrinterHatchSpacing(const PageSetupFields& setup)
{
    return int16_t(std::max<int16_t>(setup.printerDpiY, 0) / 25);
}
