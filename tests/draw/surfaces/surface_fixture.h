// Drawing surfaces on the headless screen: the shared tables and the pane surface factory for
// each test, a white frame to draw on, and a stand-in page surface that draws on a real window
// and writes down what reaches it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "draw/brush_table.h"
#include "draw/coverage_set.h"
#include "draw/pane_surface_factory.h"
#include "draw/pen_table.h"
#include "draw/screen_resolution.h"
#include "draw/window_surface.h"
#include "tests/draw/draw_test_support.h"

namespace surfacetest {

// Supplies what the surface tests share: text forms of points and rectangles, a page surface that
// records calls, and a fixture that owns the global tables. TestPage writes each recorded call as
// a string in order of arrival, and then either draws through WindowSurface or stops there. Its
// covered areas affect lines only once avoidance is switched on. SurfaceTest builds the tables
// before the frame and takes everything down in the opposite order.
inline std::string Text(Point p) { return "(" + std::to_string(p.X()) + "," + std::to_string(p.Y()) + ")"; }
// Gives the lower left corner and then the size: Rectangle(10, 20, 30, 40) reads "[10,20 30x40]".
// Tests that compare recorded calls depend on this exact form.
inline std::string Text(const Rectangle& r)
{
    return "[" + std::to_string(r.Left()) + "," + std::to_string(r.Bottom()) + " " + std::to_string(r.Width()) + "x" +
           std::to_string(r.Height()) + "]";
}

// A page surface (kind 2) drawing unscaled on a window, with covered areas that lines go
// around. Every call that reaches it is written down.
class TestPage : public WindowSurface {
public:
    explicit TestPage(Window* window) : WindowSurface(window) {}

    // Code that branches on the kind sees a page here, although the drawing goes to a window.
    int16_t SurfaceKind() override { return kCanvasSurface; }
    bool IsPrinter() override { return true; }
    Point GetPosition() override { return Point(); }

    Point MoveTo(Point where) override
    {
        calls.push_back("MoveTo" + Text(where));
        // Kept here as well because LineTo needs the start of the line to lead it around covered
        // areas.
        current = where;
        return WindowSurface::MoveTo(where);
    }
    void LineTo(Point where) override
    {
        calls.push_back("LineTo" + Text(where));
        if (avoidCovered && window) {
            coverage.DrawLineAround(*window, win::POINT{current.X(), current.Y()}, win::POINT{where.X(), where.Y()});
            // The detour is given both end points, so the window's own position must be moved to
            // the end for the next plain line. The qualified call avoids a "MoveTo" entry that no
            // caller asked for.
            WindowSurface::MoveTo(where);
        } else {
            WindowSurface::LineTo(where);
        }
        current = where;
    }
    void PaintRectangle(const Rectangle& area, PaintMode mode) override
    {
        calls.push_back("PaintRectangle" + Text(area));
        WindowSurface::PaintRectangle(area, mode);
    }
    void TextPrint(const String& text, Point where) override
    {
        // Text is recorded but not drawn, so no pixels change.
        calls.push_back(std::string("TextPrint ") + text.Text() + Text(where));
    }
    void TextPrintInRect(const String& text, Point origin, Dimension, int16_t, int16_t, bool) override
    {
        // Only the text and its origin are recorded; size, alignment and transparency are dropped.
        calls.push_back(std::string("TextPrintInRect ") + text.Text() + Text(origin));
    }
    void DrawRectangle(const RectangleObject& object) override
    {
        calls.push_back("DrawRectangle" + Text(object.Area()));
    }
    void DrawLine(const LineObject& object) override
    {
        calls.push_back("DrawLine" + Text(object.GetStart()) + Text(object.GetEnd()));
    }
    void DrawEllipse(const EllipseObject& object) override
    {
        calls.push_back("DrawEllipse" + Text(object.GetPosition()));
    }
    void DrawBitmap(const BitmapObject& object) override { calls.push_back("DrawBitmap" + Text(object.GetPosition())); }
    Result DrawPicture(const Rectangle& area, const String& fileName) override
    {
        calls.push_back(std::string("DrawPicture ") + fileName.Text() + Text(area));
        // Reports success without opening the file, so any name will do.
        return 0;
    }
    void ResetCoverage() override
    {
        calls.push_back("ResetCoverage");
        // Forgets the covered areas but leaves avoidCovered as it was.
        coverage.Clear();
    }
    void CoverRectangle(const Rectangle& area) override
    {
        calls.push_back("CoverRectangle" + Text(area));
        // Top is the larger y: Rectangle(10, 20, 30, 40) is added from (10, 60) to (40, 20).
        coverage.AddRectangle(win::POINT{area.Left(), area.Top()}, win::POINT{area.Right(), area.Bottom()});
    }
    void CoverPolygon(Point* points, int16_t count) override
    {
        // The polygon is recorded only. It is not added to coverage, so lines do not go around it.
        std::string call = "CoverPolygon";
        for (int16_t i = 0; i < count; ++i)
            call += Text(points[i]);
        calls.push_back(call);
    }
    // Leaves no entry in calls.
    void SetAvoidCovered(bool avoid) override { avoidCovered = avoid; }
    bool IsRectVisible(const Rectangle& area) override
    {
        calls.push_back("IsRectVisible" + Text(area));
        // Gives tests both answers: a left edge of 999 is visible, 1000 is not.
        return area.Left() < 1000;
    }
    // Recorded only; later drawing is not clipped.
    void SetClipRect(const Rectangle& area) override { calls.push_back("SetClipRect" + Text(area)); }
    void FrameRect(const Rectangle& area) override { calls.push_back("FrameRect" + Text(area)); }
    void EraseRect(const Rectangle& area) override { calls.push_back("EraseRect" + Text(area)); }

    std::vector<std::string> calls;
    CoverageSet coverage;
    bool avoidCovered = false;
    Point current;
};

class SurfaceTest : public drawtest::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        CreateBrushTable();
        CreatePenTable();
        InstallPaneSurfaceFactory();
        // The resolution is kept once read, so a value from an earlier test must be dropped before
        // this one asks.
        ResetScreenPixelsPerInch();
        frame = std::make_unique<drawtest::PaintedFrame>();
    }
    void TearDown() override
    {
        // Goes first, while the tables still exist, since the frame may have one of their brushes
        // or pens selected. It does nothing when a test has already released the frame.
        frame.reset();
        ResetScreenPixelsPerInch();
        RemovePaneSurfaceFactory();
        DestroyPenTable();
        DestroyBrushTable();
        WindowTest::TearDown();
    }
    std::unique_ptr<drawtest::PaintedFrame> frame;
};

}  // namespace surfacetest
