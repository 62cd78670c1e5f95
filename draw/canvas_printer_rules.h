// What a printer cannot render like the screen, and how a printer canvas draws it instead:
// colours on a black-and-white printer or with Map Colors To Black, pen widths and dash
// patterns at the printer's resolution, the colour of text, the pen that outlines a box.
#pragma once

#include <cstdint>

#include "platform/classlib/color.h"
#include "report/services/page_setup_services.h"

// The pen a printer canvas draws a line with.
struct PrinterLinePen {
    bool substitute = false;  // the table's pen will not do: a pen of the fields below
    int16_t width = 0;        // device units
    Color color;
    bool dashed = false;     // drawn as runs of a dash pattern (the pen itself is solid)
    bool invisible = false;  // the null pen: nothing is drawn
};

// Colours become black (all but white) with Map Colors To Black or on a black-and-white printer.
bool PrinterMapsColorsToBlack(const PageSetupFields& setup);
// A line of a pen of that style, width and colour: non-white colours black when the printer
// maps them; a wide or styled pen at the printer's resolution (width x vertical dots per
// inch / 100, never thinner than the pen), styles drawn as dashes of a solid pen.
PrinterLinePen PrinterPenForLine(int16_t style, int16_t width, Color color, const PageSetupFields& setup);
// The pen whose colour text takes: the current pen's on a colour printer (pen 1 for none),
// pen 1 (black) otherwise.
int16_t PrinterTextPenIndex(int16_t penIndex, const PageSetupFields& setup);
// The pen that outlines a box of a brush's colour: black when the printer maps colours and the
// brush is not white, else the standard pen nearest to the brush's colour.
int16_t PrinterOutlinePenIndex(Color brushColor, const PageSetupFields& setup);
// The standard pen of the pure colour nearest to a colour (each component taken as 0 or 255).
int16_t NearestStandardPen(Color color);
// The spacing of hatch lines on a printer: a twenty-fifth of an inch.
int16_t PrinterHatchSpacing(const PageSetupFields& setup);
