// The desktop's clipboard through SDL, and the conversions of text between it and the program.
#include "platform/user/desktop_clipboard.h"

#include <SDL.h>

#include "platform/gdi/text_encoding.h"
#include "platform/user/window_system.h"

namespace win::user {

// Converts text in both directions and exchanges it with the desktop through SDL. The conversions
// keep no state and touch no clipboard: a caller converts before PutDesktopText and after
// GetDesktopText, since both of these carry UTF-8. Both ask DesktopClipboardAvailable first, so
// without a real screen a put does nothing and a get returns false.
std::string DesktopTextFromAnsi(const std::string& ansi)
{
    std::string plain;
    plain.reserve(ansi.size());
    for (size_t i = 0; i < ansi.size(); ++i) {
        // Only a CR directly before an LF is dropped; a lone CR stays.
        if (ansi[i] == '\r' && i + 1 < ansi.size() && ansi[i + 1] == '\n')
            continue;
        plain += ansi[i];
    }
    return gdi::Cp1252ToUtf8(plain.data(), plain.size());
}

std::string AnsiFromDesktopText(const std::string& utf8)
{
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        const uint8_t c = uint8_t(utf8[i]);
        char32_t code = 0;
        size_t length = 0;
        if (c < 0x80) {
            code = c;
            length = 1;
        } else if ((c & 0xE0) == 0xC0) {
            code = c & 0x1F;
            length = 2;
        } else if ((c & 0xF0) == 0xE0) {
            code = c & 0x0F;
            length = 3;
        } else if ((c & 0xF8) == 0xF0) {
            code = c & 0x07;
            length = 4;
        }
        // A byte that can start no sequence leaves length at 0, and a sequence cut off by the end
        // of the text fails here, before the loop could read past it.
        bool valid = length > 0 && i + length <= utf8.size();
        for (size_t k = 1; valid && k < length; ++k) {
            const uint8_t next = uint8_t(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            out += '?';
            // One byte only, so a good character after the broken one survives: E2 41 gives "?A".
            ++i;
            continue;
        }
        i += length;
        if (code == '\n') {
            out += "\r\n";
            continue;
        }
        if (code == 0)
            continue;  // the program's texts end at a NUL
        out += char(code < 0x80 ? uint8_t(code) : gdi::UnicodeToCp1252(code));
    }
    return out;
}

bool DesktopClipboardAvailable()
{
    return IsWindowSystemStarted() && !CurrentScreen().IsHeadless() && SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

void PutDesktopText(const std::string& utf8)
{
    if (DesktopClipboardAvailable())
        SDL_SetClipboardText(utf8.c_str());
}

bool GetDesktopText(std::string* utf8)
{
    if (!DesktopClipboardAvailable() || !SDL_HasClipboardText())
        return false;
    char* text = SDL_GetClipboardText();
    if (!text)
        return false;
    *utf8 = text;
    // SDL allocated this text, so it is copied first and then released with SDL's own free.
    SDL_free(text);
    return true;
}

}  // namespace win::user
