/*
 * Delivers the refresh request through the window's own SendEvent method.
 */
#include "draw/user_message.h"

#include "platform/user/user_types.h"

void SendUserMessage(Window& window) { window.SendEvent(uint16_t(win::WM_USER), 0, 0); }
