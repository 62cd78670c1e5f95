// Input for tests and scripts: clicks at screen points, keys and typed text. It enters the same
// path as the SDL screen's events, so the program cannot tell it from a real user; it is turned
// into messages when the loop retrieves them (PumpUntilIdle, GetMessage).
#pragma once

#include <cstdint>
#include <string>

#include "platform/screen/input_event.h"

namespace win::user::inject {

using Button = screen::InputEvent::Button;

void MoveMouse(int16_t x, int16_t y);
void ButtonDown(int16_t x, int16_t y, Button button = screen::InputEvent::Left);
void ButtonUp(int16_t x, int16_t y, Button button = screen::InputEvent::Left);
void Click(int16_t x, int16_t y, Button button = screen::InputEvent::Left);
void DoubleClick(int16_t x, int16_t y, Button button = screen::InputEvent::Left);
void KeyDown(uint16_t virtualKey);
void KeyUp(uint16_t virtualKey);
// Down and up; with a modifier (VK_SHIFT, VK_CONTROL, VK_MENU) held around it when given.
void PressKey(uint16_t virtualKey, uint16_t modifier = 0);
// Windows-1252 text, typed as a US keyboard would (Shift for capitals and shifted signs);
// characters no key gives arrive as characters alone.
void TypeText(const std::string& text);
// The screen's window is being closed by the user.
void RequestClose();
// The screen's window was resized by the user to width x height pixels.
void ResizeScreenWindow(int32_t width, int32_t height);

}  // namespace win::user::inject
