// How a page canvas maps the view units a view draws in onto its device: the origin (the body's
// lower-left corner on the page) is added, the sum scaled and truncated toward zero, and the
// shift (where a preview page lies in its pane) added. Results are kept in 16 bits.
#pragma once

#include <cstdint>

#include "core/numeric.h"
#include "platform/classlib/geometry.h"

struct CanvasTransform {
    double effectiveScale = 1.0;
    Point origin;
    Point shift;

    Point ToDevice(Point view) const;
    // Corner by corner: the transformed left-bottom and right-top.
    Rectangle ToDevice(const Rectangle& view) const;
    // A length times the scale, truncated.
    int16_t Length(int16_t view) const;
};

// The percent at which the canvas's scaled fonts are made: the effective scale (times the page
// setup's scale while font scaling is off, so that headers and legends keep their natural size)
// in percent, truncated, at least 1.
int16_t FontScalePercent(double effectiveScale, bool fontScaling, double pageScale);

// A double truncated toward zero into 16 bits.
int16_t TruncTo16(double value);
