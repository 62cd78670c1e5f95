/*
 * Loads, checks and stores a printer's settings in a profile section named after device and port,
 * and turns them into a sheet size in dots. Reading and writing apply the same checks, but reading
 * replaces a bad value with its default while writing refuses the whole set. The paper table
 * serves both the checks and the size calculation.
 */
#include "platform/gdi/printer_settings.h"

#include <cmath>
#include <utility>

#include "platform/kernel/profile.h"

namespace win {
namespace {

struct Paper {
    int16_t code;
    double widthMm;
    double heightMm;
};

// Letter and Legal are whole inches and halves; A4 and A3 are given in millimetres.
constexpr Paper kPapers[] = {
    {DMPAPER_LETTER, 215.9, 279.4},
    {DMPAPER_LEGAL, 215.9, 355.6},
    {DMPAPER_A4, 210.0, 297.0},
    {DMPAPER_A3, 297.0, 420.0},
};

// The result points into the constant table and is null for a code not listed there.
const Paper* FindPaper(int16_t code)
{
    for (const Paper& p : kPapers)
        if (p.code == code)
            return &p;
    return nullptr;
}

// A null device or port counts as empty, so the comma is always there.
std::string Section(const char* device, const char* port)
{
    return std::string(device ? device : "") + "," + (port ? port : "");
}

}  // namespace

bool IsKnownPaperSize(int16_t paperSize) { return FindPaper(paperSize) != nullptr; }

bool IsKnownResolution(int16_t resolution) { return resolution == 300 || resolution == 600; }

PrinterSettings ReadPrinterSettings(const char* device, const char* port)
{
    PrinterSettings s;
    const std::string section = Section(device, port);
    const int16_t paper = int16_t(GetProfileInt(section.c_str(), "PaperSize", s.paperSize));
    const int16_t orientation = int16_t(GetProfileInt(section.c_str(), "Orientation", s.orientation));
    const int16_t resolution = int16_t(GetProfileInt(section.c_str(), "Resolution", s.resolution));
    // Each value is checked by itself: a stored resolution of 1200 falls back to 300 while a valid
    // paper beside it is kept.
    if (IsKnownPaperSize(paper))
        s.paperSize = paper;
    if (orientation == DMORIENT_PORTRAIT || orientation == DMORIENT_LANDSCAPE)
        s.orientation = orientation;
    if (IsKnownResolution(resolution))
        s.resolution = resolution;
    return s;
}

bool WritePrinterSettings(const char* device, const char* port, const PrinterSettings& settings)
{
    // All three values are checked before the first write, so a bad one leaves the section as it
    // was.
    if (!IsKnownPaperSize(settings.paperSize) || !IsKnownResolution(settings.resolution) ||
        (settings.orientation != DMORIENT_PORTRAIT && settings.orientation != DMORIENT_LANDSCAPE))
        return false;
    const std::string section = Section(device, port);
    const std::string paper = std::to_string(settings.paperSize);
    const std::string orientation = std::to_string(settings.orientation);
    const std::string resolution = std::to_string(settings.resolution);
    return WriteProfileString(section.c_str(), "PaperSize", paper.c_str()) &&
           WriteProfileString(section.c_str(), "Orientation", orientation.c_str()) &&
           WriteProfileString(section.c_str(), "Resolution", resolution.c_str());
}

void PaperSizeInDots(const PrinterSettings& settings, int32_t& width, int32_t& height)
{
    const Paper* paper = FindPaper(settings.paperSize);
    // An unknown paper is measured as Letter, the table's first entry, so that entry must stay
    // first.
    if (!paper)
        paper = &kPapers[0];
    // Millimetres become inches, then dots, rounded to the nearest: A4 at 300 dpi is 2480.3 x
    // 3507.9, giving 2480 x 3508, or 3508 x 2480 in landscape.
    width = int32_t(std::lround(paper->widthMm * settings.resolution / 25.4));
    height = int32_t(std::lround(paper->heightMm * settings.resolution / 25.4));
    if (settings.orientation == DMORIENT_LANDSCAPE)
        std::swap(width, height);
}

}  // namespace win
