// SIGINT and SIGTERM ask the program to close, as the user closing its window does (the main
// window is asked, and may ask in turn whether to save); a second one ends the process at once.
#pragma once

namespace win::user {

// Takes SIGINT and SIGTERM over from the default (which ends the process without a word).
void InstallCloseSignals();
// Whether a signal asked to close and the message loop has not yet passed the request on; the
// loop passes it on as a close of the screen's window.
bool CloseSignalPending();
// The loop's side: true once for each run, when a signal has asked to close.
bool TakeCloseSignal();

}  // namespace win::user
