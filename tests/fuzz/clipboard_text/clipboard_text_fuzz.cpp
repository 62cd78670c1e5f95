// Puts bytes on the clipboard as text (up to their first NUL, as the clipboard's text ends
// there) and pastes them: when the text counts as a rectangle of cells, the cells walked one
// by one are exactly the counted part of the text without its separators, and the walk never
// passes its end.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/clipboard_manager.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/message_box.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void PutOnClipboard(const uint8_t* data, size_t size)
{
    Check(win::OpenClipboard(0) != 0);
    win::EmptyClipboard();
    const win::HGLOBAL block = win::GlobalAlloc(win::GHND, win::DWORD(size + 1));
    Check(block != 0);
    std::memcpy(win::GlobalLock(block), data, size);
    win::GlobalUnlock(block);
    win::SetClipboardData(win::CF_TEXT, block);
    win::CloseClipboard();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        win::SetMessageBoxHook([](win::HWND, const char*, const char*, win::UINT) { return int16_t(win::IDNO); });
        return true;
    }();
    (void)quiet;
    if (size > 1 << 16)
        return 0;
    PutOnClipboard(data, size);
    const char* text = reinterpret_cast<const char*>(data);
    const std::string held(text, strnlen(text, size));
    ClipboardManager manager;
    if (manager.BeginPaste()) {
        Check(manager.Cells() > 0 && int64_t(manager.Rows()) * manager.Columns() == manager.Cells());
        std::string joined;
        for (int32_t i = 0; i < manager.Cells(); ++i) {
            const std::string cell = manager.NextCell();
            Check(cell.find_first_of("\t\r\n") == std::string::npos);
            joined += cell;
        }
        // Walking on past the counted cells ends, and stays, at the end of the text.
        for (size_t i = 0; i <= held.size(); ++i)
            (void)manager.NextCell();
        Check(manager.NextCell().empty());
        // The text after the last TAB or CR is a cell only when something follows its last
        // line feed (a line feed starts the cell's count again); otherwise it is no cell.
        const size_t lastSeparator = held.find_last_of("\t\r");
        const size_t tailStart = lastSeparator == std::string::npos ? 0 : lastSeparator + 1;
        const size_t lastFeed = held.find_last_of('\n');
        const bool tailCounts = lastFeed == std::string::npos || lastFeed < tailStart || lastFeed + 1 < held.size();
        const std::string walked = tailCounts ? held : held.substr(0, tailStart);
        std::string expected;
        for (const char c : walked)
            if (c != '\t' && c != '\r' && c != '\n')
                expected.push_back(c);
        Check(joined == expected);
    }
    manager.EndPaste();
    if (win::OpenClipboard(0)) {
        win::EmptyClipboard();
        win::CloseClipboard();
    }
    return 0;
}
