// The program's text is Windows-1252; cairo takes Unicode.
#pragma once

#include <cstdint>
#include <string>

namespace win::gdi {

char32_t Cp1252ToUnicode(uint8_t c);
std::string Cp1252ToUtf8(const char* text, size_t count);
// Back from Unicode: '?' for characters the code page lacks.
uint8_t UnicodeToCp1252(char32_t c);

}  // namespace win::gdi
