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
#include "platform/user/user.h"

namespace win {

namespace {

struct ClipboardState {
    bool open = false;
    HWND openedBy = 0;
    HWND owner = 0;
    std::vector<std::pair<UINT, HANDLE>> formats;
    std::vector<std::string> registered;  // format 0xC000 + index
};

ClipboardState& Clip()
{
    static ClipboardState state;
    return state;
}

void FreeData(UINT format, HANDLE data)
{
    if (!data) return;
    if (format == CF_BITMAP)
        DeleteObject(data);
    else
        GlobalFree(data);
}

}  // namespace

BOOL OpenClipboard(HWND window)
{
    ClipboardState& c = Clip();
    if (c.open && c.openedBy != window) return FALSE;
    c.open = true;
    c.openedBy = window;
    return TRUE;
}

BOOL CloseClipboard()
{
    ClipboardState& c = Clip();
    if (!c.open) return FALSE;
    c.open = false;
    c.openedBy = 0;
    return TRUE;
}

BOOL EmptyClipboard()
{
    ClipboardState& c = Clip();
    if (!c.open) return FALSE;
    if (c.owner && c.owner != c.openedBy && IsWindow(c.owner)) SendMessage(c.owner, WM_DESTROYCLIPBOARD, 0, 0);
    for (const auto& [format, data] : c.formats) FreeData(format, data);
    c.formats.clear();
    c.owner = c.openedBy;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    ClipboardState& c = Clip();
    if (!c.open || format == 0) return 0;
    auto it = std::find_if(c.formats.begin(), c.formats.end(), [&](const auto& f) { return f.first == format; });
    if (it != c.formats.end()) {
        if (it->second != data) FreeData(it->first, it->second);
        it->second = data;
    } else {
        c.formats.emplace_back(format, data);
    }
    return data;
}

HANDLE GetClipboardData(UINT format)
{
    ClipboardState& c = Clip();
    if (!c.open) return 0;
    for (const auto& [f, data] : c.formats)
        if (f == format) return data;
    // Text asked for as OEM text, or the other way, is the same bytes here.
    if (format == CF_OEMTEXT || format == CF_TEXT)
        for (const auto& [f, data] : c.formats)
            if (f == (format == CF_TEXT ? CF_OEMTEXT : CF_TEXT)) return data;
    return 0;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    for (const auto& [f, data] : Clip().formats)
        if (f == format) return TRUE;
    return FALSE;
}

UINT EnumClipboardFormats(UINT format)
{
    const ClipboardState& c = Clip();
    if (!c.open) return 0;
    if (format == 0) return c.formats.empty() ? 0 : c.formats.front().first;
    for (size_t i = 0; i + 1 < c.formats.size(); ++i)
        if (c.formats[i].first == format) return c.formats[i + 1].first;
    return 0;
}

int16_t CountClipboardFormats() { return int16_t(Clip().formats.size()); }

HWND GetClipboardOwner()
{
    const HWND owner = Clip().owner;
    return owner && IsWindow(owner) ? owner : HWND(0);
}

HWND GetOpenClipboardWindow() { return Clip().open ? Clip().openedBy : HWND(0); }

UINT RegisterClipboardFormat(const char* name)
{
    if (!name || !*name) return 0;
    auto& names = Clip().registered;
    for (size_t i = 0; i < names.size(); ++i)
        if (strcasecmp(names[i].c_str(), name) == 0) return UINT(0xC000 + i);
    if (names.size() >= 0x3FFF) return 0;
    names.emplace_back(name);
    return UINT(0xC000 + names.size() - 1);
}

int16_t GetClipboardFormatName(UINT format, char* buffer, int16_t size)
{
    if (buffer && size > 0) buffer[0] = '\0';
    const auto& names = Clip().registered;
    if (!buffer || size <= 0 || format < 0xC000 || size_t(format - 0xC000) >= names.size()) return 0;
    const std::string& name = names[format - 0xC000];
    const size_t n = std::min(name.size(), size_t(size - 1));
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
    return int16_t(n);
}

}  // namespace win
