// The question a file read asks when a record names a calendar or resource that does not
// exist: a message box with OK and Cancel.
#pragma once

#include <cstdint>

// Asks with the message box: 1 (create) for OK, 2 for anything else or any other kind.
int16_t AskCreateMissingByMessageBox(int16_t kind);

// Installs the message box as the model's create-missing question; the main routine calls it
// at start-up.
void RegisterCreateMissingQuestion();
