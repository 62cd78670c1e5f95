#include "frame/frame_layout.h"

#include <algorithm>

namespace {

win::RECT MakeRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return win::RECT{int16_t(left), int16_t(top), int16_t(std::max(left, right)), int16_t(std::max(top, bottom))};
}

int16_t ToolRowHeight(const FrameMetrics& m) { return std::max<int16_t>(m.toolButton.cy, m.editField.cy); }

int16_t EditStripHeight(const FrameMetrics& m) { return int16_t(2 * m.p + m.editField.cy); }

}  // namespace

int16_t StripsHeight(const FrameMetrics& m) { return int16_t(m.p + ToolRowHeight(m) + m.p + EditStripHeight(m)); }

FrameLayout FrameLayout::Compute(const FrameMetrics& m, int16_t width, int16_t height)
{
    FrameLayout l;
    // The tool bar row lies p below the top edge; its strip ends p below the row.
    const int16_t rowHeight = ToolRowHeight(m);
    l.toolStrip = MakeRect(0, 0, width, m.p + rowHeight + m.p);
    int32_t x = m.q;
    for (size_t i = 0; i < kToolButtons.size(); ++i) {
        if (i > 0)
            x += kToolButtons[i].gapBefore * m.q;
        l.toolButtons[i] = win::POINT{int16_t(x), int16_t(m.p + (rowHeight - m.toolButton.cy) / 2)};
        x += m.toolButton.cx;
    }

    // The edit strip right under it: the edit bar from x = q, the view-specific buttons after.
    l.editStrip = MakeRect(0, l.toolStrip.bottom, width, l.toolStrip.bottom + EditStripHeight(m));
    const int16_t field = m.editField.cy;
    // OK and Cancel are squares of the field's height, then the field, then its list button.
    const int32_t barWidth = 2 * field + m.q / 2 + m.editField.cx + field;
    l.editBar = MakeRect(m.q, l.editStrip.top + m.p, m.q + barWidth, l.editStrip.top + m.p + field);
    const int32_t step = m.q / 2 + m.viewSpecificButton.cx;
    const int16_t buttonTop = int16_t(l.editStrip.top + (EditStripHeight(m) - m.viewSpecificButton.cy) / 2);
    for (size_t i = 0; i < kViewSpecificButtons.size(); ++i)
        l.viewSpecificButtons[i] =
            win::POINT{int16_t(l.editBar.right + m.q / 2 + kViewSpecificButtons[i].column * step), buttonTop};

    // The status line across the bottom.
    l.statusLine = MakeRect(0, height - m.statusHeight, width, height);

    // The button column, q from the left edge or from the right one.
    const int32_t columnLeft = m.buttonsRight ? width - m.q - m.columnButton.cx : m.q;
    const int32_t firstTop = l.editStrip.bottom + m.p;
    for (size_t i = 0; i < kViewButtons.size(); ++i)
        l.viewButtons[i] = win::POINT{int16_t(columnLeft), int16_t(firstTop + int32_t(i) * m.columnButton.cy)};
    const int32_t viewEnd = firstTop + int32_t(kViewButtons.size()) * m.columnButton.cy;
    // The template buttons stand at the bottom, the lowest p above the status line, or right
    // under the view buttons when the window is too short for that.
    const int32_t templatesHeight = int32_t(kTemplateButtons.size()) * m.columnButton.cy;
    const int32_t templateTop = std::max(viewEnd, l.statusLine.top - m.p - templatesHeight);
    for (size_t i = 0; i < kTemplateButtons.size(); ++i)
        l.templateButtons[i] = win::POINT{int16_t(columnLeft), int16_t(templateTop + int32_t(i) * m.columnButton.cy)};

    // The view area beside the column, between the edit strip and the status line.
    const int32_t left = m.buttonsRight ? m.q : columnLeft + m.columnButton.cx + m.q;
    const int32_t right = m.buttonsRight ? columnLeft - m.q : width - m.q;
    l.viewArea = MakeRect(left, firstTop, right, l.statusLine.top - m.p);
    const int32_t areaHeight = l.viewArea.bottom - l.viewArea.top;
    const int32_t hostHeight = std::min<int32_t>(m.templateHostHeight, areaHeight / 2);
    l.PlaceDivider(m, int16_t(l.viewArea.bottom - hostHeight - m.p));
    return l;
}

void FrameLayout::PlaceDivider(const FrameMetrics& m, int16_t top)
{
    splitFrame = MakeRect(viewArea.left, viewArea.top, viewArea.right, top);
    divider = MakeRect(viewArea.left, top, viewArea.right, top + m.p);
    templateHost = MakeRect(viewArea.left, top + m.p, viewArea.right, viewArea.bottom);
}
