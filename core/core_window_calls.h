// The window library's side of core/window_calls.h: fills the table with the message boxes,
// the focus, the change-node notices and the busy pointer of the window system. The program
// installs it first thing at start-up; a test that shows boxes or watches windows does the same.
#pragma once

void InstallCoreWindowCalls();
