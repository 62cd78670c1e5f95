// The clipboard kept in the process: the formats in the order they were set, their data, the
// window that has it open and the owner.
#include "platform/user/clipboard.h"

#include <algorithm>
#include <cstring>
#include <strings.h>
#include <string>
#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/desktop_clipboard.h"
#include "platform/user/user.h"

namespace win {

using namespace user;

namespace {

// Holds the clipboard's contents as a list of format and handle pairs and trades text with the
// desktop. Changing or reading the data needs the clipboard open, and opening it first takes in
// newer desktop text. Closing sends out text that was set meanwhile. Handles in the list belong to
// the clipboard, which frees them when they are replaced or the contents are dropped.
struct ClipboardState {
    bool open = false;
    HWND openedBy = 0;
    // The window that last emptied the clipboard, or 0 when the contents came from the desktop.
    HWND owner = 0;
    std::vector<std::pair<UINT, HANDLE>> formats;
    std::vector<std::string> registered;  // format 0xC000 + index
    bool textSet = false;                 // CF_TEXT was set while open: the desktop gets it on closing
    std::string desktopText;              // the desktop's text as last exchanged
};

ClipboardState& Clip()
{
    static ClipboardState state;
    return state;
}

// The format decides how a handle is freed: bitmaps are GDI objects, the rest global memory.
void FreeData(UINT format, HANDLE data)
{
    if (!data)
        return;
    if (format == CF_BITMAP) {
        DeleteObject(data);
        return;
    }
    // A block too small for the structure is freed without being read as one.
    if (format == CF_METAFILEPICT && GlobalSize(data) >= sizeof(METAFILEPICT)) {
        // The clipboard owns the metafile the picture names as well.
        if (const auto* picture = static_cast<const METAFILEPICT*>(GlobalLock(data))) {
            // Copied out first, because the pointer is not valid after the unlock.
            const HMETAFILE metafile = picture->hMF;
            GlobalUnlock(data);
            if (metafile)
                DeleteMetaFile(metafile);
        }
    }
    GlobalFree(data);
}

void DropContents(ClipboardState& c, HWND newOwner)
{
    // The old owner is told while the data still exists, and not at all when it is the one taking
    // over again.
    if (c.owner && c.owner != newOwner && IsWindow(c.owner))
        SendMessage(c.owner, WM_DESTROYCLIPBOARD, 0, 0);
    for (const auto& [format, data] : c.formats)
        FreeData(format, data);
    c.formats.clear();
    c.owner = newOwner;
}

std::string TextOf(HANDLE block)
{
    const DWORD size = GlobalSize(block);
    const char* bytes = block ? static_cast<const char*>(GlobalLock(block)) : nullptr;
    if (!bytes)
        return std::string();
    size_t n = 0;
    // Stops at the first zero byte or at the end of the block, so text without a terminator is not
    // read past its end.
    while (n < size && bytes[n])
        ++n;
    std::string text(bytes, n);
    GlobalUnlock(block);
    return text;
}

// On a real screen, text copied on the desktop since the last exchange replaces the contents.
void TakeDesktopText(ClipboardState& c)
{
    std::string utf8;
    // Text equal to the last exchange is the clipboard's own coming back; taking it in would drop
    // the other formats set beside it.
    if (!GetDesktopText(&utf8) || utf8 == c.desktopText)
        return;
    c.desktopText = utf8;
    const std::string ansi = AnsiFromDesktopText(utf8);
    // GHND fills the block with zeros, so the extra byte ends the text: "abc" takes 4 bytes.
    const HGLOBAL block = GlobalAlloc(GHND, DWORD(ansi.size() + 1));
    char* bytes = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!bytes) {
        if (block)
            GlobalFree(block);
        return;
    }
    std::memcpy(bytes, ansi.data(), ansi.size());
    GlobalUnlock(block);
    DropContents(c, 0);
    c.formats.emplace_back(CF_TEXT, block);
}

}  // namespace

BOOL OpenClipboard(HWND window)
{
    ClipboardState& c = Clip();
    // The window that has it open may open it again; others are refused until it is closed.
    if (c.open && c.openedBy != window)
        return FALSE;
    // Not done when it is already open, as that could free handles the opener has just been given.
    if (!c.open)
        TakeDesktopText(c);
    c.open = true;
    c.openedBy = window;
    c.textSet = false;
    return TRUE;
}

BOOL CloseClipboard()
{
    ClipboardState& c = Clip();
    if (!c.open)
        return FALSE;
    c.open = false;
    c.openedBy = 0;
    if (c.textSet && DesktopClipboardAvailable()) {
        for (const auto& [format, data] : c.formats)
            if (format == CF_TEXT) {
                // Remembered so that the next look at the desktop recognises this text and leaves
                // the contents alone.
                c.desktopText = DesktopTextFromAnsi(TextOf(data));
                PutDesktopText(c.desktopText);
            }
    }
    c.textSet = false;
    return TRUE;
}

BOOL EmptyClipboard()
{
    ClipboardState& c = Clip();
    if (!c.open)
        return FALSE;
    // The window that has the clipboard open becomes the owner.
    DropContents(c, c.openedBy);
    return TRUE;
}

// Takes over the handle, so the caller must not free it afterwards. A format that is already there
// keeps its place in the order. Format 0 is refused because the enumeration uses it for its start
// and end.
HANDLE SetClipboardData(UINT format, HANDLE data)
{
    ClipboardState& c = Clip();
    if (!c.open || format == 0)
        return 0;
    if (format == CF_TEXT)
        c.textSet = true;
    auto it = std::find_if(c.formats.begin(), c.formats.end(), [&](const auto& f) { return f.first == format; });
    if (it != c.formats.end()) {
        // Setting the same handle again must not free it.
        if (it->second != data)
            FreeData(it->first, it->second);
        it->second = data;
    } else {
        c.formats.emplace_back(format, data);
    }
    return data;
}

// The handle still belongs to the clipboard: the caller may read it but not free it.
HANDLE GetClipboardData(UINT format)
{
    ClipboardState& c = Clip();
    if (!c.open)
        return 0;
    for (const auto& [f, data] : c.formats)
        if (f == format)
            return data;
    // Text asked for as OEM text, or the other way, is the same bytes here.
    if (format == CF_OEMTEXT || format == CF_TEXT)
        for (const auto& [f, data] : c.formats)
            if (f == (format == CF_TEXT ? CF_OEMTEXT : CF_TEXT))
                return data;
    return 0;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    // Desktop text is taken in only while the clipboard is closed, so the contents do not change
    // under the window using it.
    if (!Clip().open)
        TakeDesktopText(Clip());
    for (const auto& [f, data] : Clip().formats)
        if (f == format)
            return TRUE;
    return FALSE;
}

// Start with 0 and pass each result back in: with formats 1 and 2 set, the calls give 1, 2 and
// then 0. A format that is not there also gives 0.
UINT EnumClipboardFormats(UINT format)
{
    const ClipboardState& c = Clip();
    if (!c.open)
        return 0;
    if (format == 0)
        return c.formats.empty() ? 0 : c.formats.front().first;
    for (size_t i = 0; i + 1 < c.formats.size(); ++i)
        if (c.formats[i].first == format)
            return c.formats[i + 1].first;
    return 0;
}

int16_t CountClipboardFormats() { return int16_t(Clip().formats.size()); }

HWND GetClipboardOwner()
{
    const HWND owner = Clip().owner;
    // The owner may have been destroyed since, and its old handle is not given out.
    return owner && IsWindow(owner) ? owner : HWND(0);
}

HWND GetOpenClipboardWindow() { return Clip().open ? Clip().openedBy : HWND(0); }

UINT RegisterClipboardFormat(const char* name)
{
    if (!name || !*name)
        return 0;
    auto& names = Clip().registered;
    // Names are compared without regard to case, so registering one again returns its first
    // number.
    for (size_t i = 0; i < names.size(); ++i)
        if (strcasecmp(names[i].c_str(), name) == 0)
            return UINT(0xC000 + i);
    // Keeps the numbers within 16 bits: the last one given out is 0xC000 + 0x3FFE = 0xFFFE.
    if (names.size() >= 0x3FFF)
        return 0;
    names.emplace_back(name);
    return UINT(0xC000 + names.size() - 1);
}

int16_t GetClipboardFormatName(UINT format, char* buffer, int16_t size)
{
    if (buffer && size > 0)
        buffer[0] = '\0';
    const auto& names = Clip().registered;
    // The lower bound is tested before the subtraction, which would wrap round for a smaller
    // format.
    if (!buffer || size <= 0 || format < 0xC000 || size_t(format - 0xC000) >= names.size())
        return 0;
    const std::string& name = names[format - 0xC000];
    // A long name is cut to leave room for the terminator: "Rich Text" in a buffer of 5 becomes
    // "Rich", and the result is 4.
    const size_t n = std::min(name.size(), size_t(size - 1));
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return int16_t(n);
}

}  // namespace win
