// The world of a test that draws panes: a fake clock, the window system on a 1024x768
// in-memory screen, the drawing layer's brush and pen tables and the pane surfaces. Stop takes
// it down again in the reverse order.
#pragma once

#include <memory>

#include "draw/brush_table.h"
#include "draw/pane_surface_factory.h"
#include "draw/pen_table.h"
#include "draw/screen_resolution.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/window_system.h"

namespace testsupport {

inline void StartHeadlessDrawing()
{
    win::clock::UseFakeClock(100000);
    win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(1024, 768));
    CreateBrushTable();
    CreatePenTable();
    InstallPaneSurfaceFactory();
    ResetScreenPixelsPerInch();
}

inline void StopHeadlessDrawing()
{
    ResetScreenPixelsPerInch();
    RemovePaneSurfaceFactory();
    DestroyPenTable();
    DestroyBrushTable();
    win::user::StopWindowSystem();
    win::clock::UseRealClock();
}

}  // namespace testsupport
