// Text in the Windows character set (Windows-1252) and in the DOS one (code page 437): case
// conversion in place, and conversion between the two sets for files written under DOS.
#pragma once

// Upper- or lower-cases every letter of the Windows set in place (accented letters too);
// returns text. Null is ignored.
char* AnsiUpperText(char* text);
char* AnsiLowerText(char* text);
// Converts a NUL-ended text into target, which may be source itself and must hold as many
// bytes. Null pointers are ignored.
void OemToAnsiText(const char* source, char* target);
void AnsiToOemText(const char* source, char* target);
