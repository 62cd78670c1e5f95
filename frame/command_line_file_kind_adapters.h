// The file kinds as the command line, the response file and the library list see them: one
// adapter per kind id, each finding its kind when asked, so that a kind not made (or gone
// already) is passed over as an unregistered one is.
#pragma once

// Registers the adapters of every kind id with the command line's kinds, or withdraws them.
void RegisterCommandLineFileKindAdapters(bool registered);
