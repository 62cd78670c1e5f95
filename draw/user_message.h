// A window asked to refresh itself: WM_USER with both parameters 0, handled before the call
// returns.
#pragma once

#include "platform/classlib/window.h"

void SendUserMessage(Window& window);
