// Where the main frame puts its strips, buttons and panes, worked out from the client area's
// size and the sizes of what it holds. Rectangles are in the client area's window coordinates
// (origin at the top-left, y down), as the children are moved.
#pragma once

#include <array>
#include <cstdint>

#include "platform/user/user_types.h"

struct FrameMetrics {
    int16_t q = 4;  // horizontal margin
    int16_t p = 4;  // vertical margin
    win::SIZE toolButton{30, 28};
    win::SIZE viewSpecificButton{30, 28};
    win::SIZE columnButton{30, 28};  // view and template buttons
    win::SIZE editField{168, 24};
    int16_t statusHeight = 23;
    int16_t templateHostHeight = 160;
    bool buttonsRight = false;
};

// One row of the tool bar: the id and the gap before it in multiples of q.
struct ToolButtonEntry {
    uint16_t id;
    int16_t gapBefore;
};
inline constexpr std::array<ToolButtonEntry, 19> kToolButtons = {{
    {470, 0}, {474, 0}, {478, 0}, {482, 2}, {486, 0}, {490, 0}, {494, 2}, {498, 0}, {502, 0}, {506, 2},
    {510, 0}, {514, 2}, {518, 2}, {522, 0}, {526, 0}, {530, 0}, {534, 2}, {538, 0}, {542, 2},
}};

// The view-specific buttons of the edit strip: the id, its column past the edit bar, toggle.
struct ViewSpecificButtonEntry {
    uint16_t id;
    int16_t column;
    bool toggle;
};
inline constexpr std::array<ViewSpecificButtonEntry, 18> kViewSpecificButtons = {{
    {556, 2, false},
    {560, 4, false},
    {564, 0, true},
    {568, 1, true},
    {572, 2, true},
    {576, 0, false},
    {580, 1, false},
    {584, 2, false},
    {588, 3, false},
    {592, 4, false},
    {596, 4, false},
    {600, 5, false},
    {604, 1, false},
    {608, 2, false},
    {612, 0, false},
    {616, 3, true},
    {620, 0, false},
    {624, 1, false},
}};

// The button column, top to bottom: nine view buttons, then five template buttons.
inline constexpr std::array<uint16_t, 9> kViewButtons = {330, 334, 338, 342, 346, 350, 354, 358, 362};
inline constexpr std::array<uint16_t, 5> kTemplateButtons = {366, 370, 374, 378, 382};

struct FrameLayout {
    win::RECT toolStrip{};
    win::RECT editStrip{};
    win::RECT editBar{};
    win::RECT statusLine{};
    win::RECT viewArea{};      // the split view frame and the template host together
    win::RECT splitFrame{};    // above the divider
    win::RECT divider{};       // p high
    win::RECT templateHost{};  // below the divider
    std::array<win::POINT, 19> toolButtons{};
    std::array<win::POINT, 18> viewSpecificButtons{};
    std::array<win::POINT, 9> viewButtons{};
    std::array<win::POINT, 5> templateButtons{};

    // The whole layout for a client area; the divider at its default place.
    static FrameLayout Compute(const FrameMetrics& metrics, int16_t clientWidth, int16_t clientHeight);
    // The divider moved so that its top is at y: the split frame above it, the template host
    // below.
    void PlaceDivider(const FrameMetrics& metrics, int16_t top);
};

// The rows of the tool bar and the edit strip together, from the top edge.
int16_t StripsHeight(const FrameMetrics& metrics);
