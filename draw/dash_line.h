// Dashed, dotted and dash-dot lines drawn as runs of solid segments with the window's current
// pen, run lengths scaled by a percentage. The run position carries over from one segment
// to the next drawn with the same object, so a polyline keeps its rhythm.
#pragma once

#include <array>
#include <cstdint>

#include "platform/classlib/geometry.h"

class Window;

class DashLine {
public:
    DashLine() = default;

    // The runs of a pen style (1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot; others solid),
    // each length times percent / 100, at least 1.
    void SetPattern(int16_t style, int16_t percent);
    // Draws start to end (surface coordinates), the end point excluded.
    void Draw(Window* window, Point start, Point end);

    const std::array<int16_t, 7>& Pattern() const { return pattern_; }

private:
    friend void LINEFUNC(int16_t x, int16_t y, DashLine* state);
    void TakePoint(int16_t x, int16_t y);
    void DrawRun();

    Window* window_ = nullptr;
    std::array<int16_t, 7> pattern_{10, 0, 0, 0, 0, 0, 0};
    int16_t runIndex_ = 0;
    int16_t runCount_ = 0;
    uint8_t pending_ = 0;
    Point runStart_;
    Point runEnd_;
    int16_t top_ = 0;
    Point previous_;  // the segment's last point seen, and the step that led to it
    bool havePrevious_ = false;
    bool freshSegment_ = false;
    Point lastStep_;
};

// The line walker's callback: one point of the segment, in device coordinates.
void LINEFUNC(int16_t x, int16_t y, DashLine* state);
