// The scramble of the passwords the program keeps in its files. A writer scrambles the text
// in place, writes it and unscrambles it again; a reader unscrambles right after reading, so
// that memory always holds the clear text. It keeps a password from a casual look at a file;
// it is no encryption.
//
// Texts are characters from the space (32) upward; the scrambled text has the same length and
// stays in that range, so it can go wherever the clear text could.
#pragma once

#include "core/string.h"

// Scrambles text in place. A text holding a character below the space is left as it is and
// false returned: it could not be restored.
bool ScrambleText(String& text);
// Restores a scrambled text in place; false (text unchanged) for a character below the space.
bool UnscrambleText(String& text);
