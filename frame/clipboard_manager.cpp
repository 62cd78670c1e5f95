/*
 * Moves cell text and bitmaps between the program and the Windows clipboard. Copied text is built
 * with AppendText in one growing memory block, which SetOpenClipboardText trims and hands over;
 * its handle stays in lastCopy_ so that HoldsLastCopy can recognise it later. A paste runs in a
 * fixed order: BeginPaste copies and counts the text, AskAboutLargePaste may switch undo off,
 * NextCell reads the cells, and EndPaste switches undo back on. CopyScreenArea builds a bitmap and
 * passes it to PutData, which takes ownership of it.
 */
#include "frame/clipboard_manager.h"

#include <algorithm>
#include <cstring>

#include "core/res_message.h"
#include "core/undo_manager.h"
#include "frame/clipboard_strings.h"
#include "frame/services/frame_services.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"
#include "platform/user/message_box.h"

namespace {

// Returns a reference to the pointer itself, so SetGlobal and the destructor write the same cell
// that Global reads.
ClipboardManager*& GlobalCell()
{
    static ClipboardManager* manager = nullptr;
    return manager;
}

// The clipboard's text, empty when it has none. The clipboard must be open.
std::string OpenClipboardText(uint32_t& blockSize)
{
    // The size stays 0 when there is no text block. When the block exists but cannot be locked,
    // the text is empty and the size is still set.
    blockSize = 0;
    const win::HANDLE block = win::GetClipboardData(win::CF_TEXT);
    if (!block)
        return {};
    blockSize = win::GlobalSize(block);
    const char* bytes = static_cast<const char*>(win::GlobalLock(block));
    if (!bytes)
        return {};
    // The search for the NUL stops at the block's size, so a block without a NUL gives all its
    // bytes and is not read past its end.
    const char* end = static_cast<const char*>(std::memchr(bytes, '\0', blockSize));
    std::string text(bytes, end ? std::size_t(end - bytes) : std::size_t(blockSize));
    win::GlobalUnlock(block);
    return text;
}

}  // namespace

ClipboardManager::ClipboardManager() : owner_(win::GetClipboardOwner()) {}

// Clears the global pointer only when it points to this object; destroying another manager leaves
// it alone. SetGlobal just stores the pointer, so whoever created the manager must destroy it.
ClipboardManager::~ClipboardManager()
{
    if (GlobalCell() == this)
        GlobalCell() = nullptr;
}

ClipboardManager* ClipboardManager::Global() { return GlobalCell(); }
void ClipboardManager::SetGlobal(ClipboardManager* manager) { GlobalCell() = manager; }

win::HWND ClipboardManager::MainWindow() const { return GetFrameServices().mainWindow; }

// ---- Ownership -------------------------------------------------------------------------------

bool ClipboardManager::OwnedByMainFrame()
{
    owner_ = win::GetClipboardOwner();
    return owner_ != 0 && owner_ == MainWindow();
}

bool ClipboardManager::HoldsLastCopy()
{
    // OwnedByMainFrame also refreshes owner_, so this query changes state whenever a last copy is
    // remembered.
    if (!lastCopy_ || !OwnedByMainFrame())
        return false;
    if (!win::OpenClipboard(MainWindow()))
        return false;
    // Compares block handles, not text: equal text put there by someone else does not count as the
    // last copy.
    const bool same = win::GetClipboardData(win::CF_TEXT) == lastCopy_;
    win::CloseClipboard();
    return same;
}

void ClipboardManager::Empty(win::HWND window)
{
    if (!win::OpenClipboard(window))
        return;
    win::EmptyClipboard();
    win::CloseClipboard();
    owner_ = 0;
    // Emptying frees the block, so its handle must be forgotten, or it could match an unrelated
    // later block.
    lastCopy_ = 0;
}

// ---- Building text ---------------------------------------------------------------------------

win::HGLOBAL ClipboardManager::AppendText(win::HGLOBAL block, const char* text, uint32_t& used, uint32_t& length)
{
    length = uint32_t(std::strlen(text));
    const win::DWORD needed = win::DWORD(used + length + 1);
    // The block grows by at least half its size, so that a copy of many cells does not copy
    // the text it holds again for every cell; SetOpenClipboardText trims it to the text.
    win::HGLOBAL grown = block;
    // With a block of 100 bytes, 95 used and a text of 10, needed is 106 and the block grows to
    // max(106, 150) = 150 bytes. The next 44 characters then fit without another reallocation.
    if (!block)
        grown = win::GlobalAlloc(win::GMEM_MOVEABLE, needed);
    else if (win::GlobalSize(block) < needed)
        grown =
            win::GlobalReAlloc(block, std::max(needed, win::DWORD(win::GlobalSize(block) * 3 / 2)), win::GMEM_MOVEABLE);
    if (!grown) {
        // The block that could not grow still holds what was appended so far: it goes, so
        // that nothing half-built reaches the clipboard and nothing leaks.
        if (block)
            win::GlobalFree(block);
        ShowError(clipboard_strings::kCannotGrowBlock);
        return 0;
    }
    char* bytes = static_cast<char*>(win::GlobalLock(grown));
    if (!bytes) {
        win::GlobalFree(grown);
        ShowError(clipboard_strings::kCannotGrowBlock);
        return 0;
    }
    // The copy starts on the NUL of the previous append, so the pieces join into one string.
    std::memcpy(bytes + used, text, length);
    bytes[used + length] = '\0';
    win::GlobalUnlock(grown);
    used += length;
    return grown;
}

// The block leaves the caller's hands either way: the clipboard owns it on success, and it is
// freed on failure.
bool ClipboardManager::SetOpenClipboardText(win::HGLOBAL block)
{
    // The clipboard holds the text and its NUL, no more: a paste judges a text's size by its
    // block.
    if (const char* bytes = static_cast<const char*>(win::GlobalLock(block))) {
        const win::DWORD size = win::GlobalSize(block);
        const char* end = static_cast<const char*>(std::memchr(bytes, '\0', size));
        win::GlobalUnlock(block);
        // After the unlock the two pointers serve only for their difference; neither is read
        // through.
        if (end && win::DWORD(end - bytes + 1) < size)
            (void)win::GlobalReAlloc(block, win::DWORD(end - bytes + 1), win::GMEM_MOVEABLE);
    }
    if (!win::SetClipboardData(win::CF_TEXT, block)) {
        win::GlobalFree(block);
        lastCopy_ = 0;
        return false;
    }
    lastCopy_ = block;
    return true;
}

bool ClipboardManager::PutData(win::HANDLE data, win::UINT format)
{
    // A bitmap is a GDI object and the other formats are taken as global memory, so each needs its
    // own call to free it.
    if (!win::OpenClipboard(owner_)) {
        if (format == win::CF_BITMAP)
            win::DeleteObject(data);
        else
            win::GlobalFree(data);
        return false;
    }
    win::EmptyClipboard();
    lastCopy_ = 0;
    const bool set = win::SetClipboardData(format, data) != 0;
    win::CloseClipboard();
    return set;
}

// ---- Pasting ---------------------------------------------------------------------------------

bool ClipboardManager::BeginPaste()
{
    // Everything is reset before opening, so a failed open leaves an empty paste and not the
    // previous one. That failure shows no message, unlike an empty or uneven text.
    pasteText_.clear();
    cursor_ = 0;
    rows_ = columns_ = cells_ = 0;
    pasteBlockSize_ = 0;
    if (!win::OpenClipboard(MainWindow()))
        return false;
    pasteText_ = OpenClipboardText(pasteBlockSize_);
    win::CloseClipboard();
    return CountCells(pasteText_);
}

void ClipboardManager::AskAboutLargePaste()
{
    // Tests the size of the block, not the length of the text: 3000 bytes do not ask, 3001 do.
    if (pasteBlockSize_ <= kLargePasteBytes)
        return;
    if (AskQuestion(clipboard_strings::kLargePasteQuestion, win::MB_YESNO, MainWindow()) != win::IDYES)
        return;
    if (UndoManager* undo = UndoManager::Instance()) {
        undo->DisableAndClear();
        undoSwitchedOff_ = 1;
    }
}

bool ClipboardManager::CountCells(const std::string& text)
{
    rows_ = columns_ = cells_ = 0;
    if (text.empty()) {
        ShowError(clipboard_strings::kClipboardEmpty);
        return false;
    }
    int32_t cellLength = 0;
    bool rowEnded = false;
    for (const char c : text) {
        if (c == '\t' || c == '\r') {
            ++cells_;
            // Only the first row sets the column count. "a\tb\r\nc\td\r\n" gives 4 cells, 2
            // columns and 2 rows.
            if (!rowEnded)
                ++columns_;
            if (c == '\r') {
                ++rows_;
                rowEnded = true;
            }
            cellLength = 0;
        } else if (c == '\n') {
            cellLength = 0;
        } else {
            ++cellLength;
        }
    }
    // The end of the text ends a cell that holds something.
    if (cellLength > 0) {
        // A last row without a CR is counted here: "a\tb" has one cell from its TAB and gets its
        // second cell, second column and only row at this point.
        ++cells_;
        ++rows_;
        if (!rowEnded)
            ++columns_;
    } else if (text.back() == '\t') {
        ++rows_;
    } else if (rows_ == 0 && cells_ > 0) {
        rows_ = 1;
    }
    // The product is taken in 64 bits, since rows times columns can exceed 32. "a\tb\r\nc" has 2
    // rows, 2 columns and 3 cells, so 4 differs from 3 and it is refused.
    if (int64_t(rows_) * columns_ != cells_) {
        ShowError(clipboard_strings::kUnevenColumns);
        return false;
    }
    return cells_ > 0;
}

// Splits at the same TAB and CR as CountCells. An empty cell and the end of the text both return
// an empty string, so a caller has to count with Cells() to know when to stop.
std::string ClipboardManager::NextCell()
{
    std::string cell;
    while (cursor_ < pasteText_.size()) {
        const char c = pasteText_[cursor_++];
        if (c == '\t')
            break;
        if (c == '\r') {
            if (cursor_ < pasteText_.size() && pasteText_[cursor_] == '\n')
                ++cursor_;
            break;
        }
        // A line feed that follows no carriage return belongs to no cell.
        if (c != '\n')
            cell.push_back(c);
    }
    return cell;
}

void ClipboardManager::EndPaste()
{
    // Recording resumes only if this manager stopped it, and the flag is cleared first, so a
    // second call does nothing.
    if (!undoSwitchedOff_)
        return;
    undoSwitchedOff_ = 0;
    if (UndoManager* undo = UndoManager::Instance())
        undo->Enable();
}

// ---- Pictures --------------------------------------------------------------------------------

bool ClipboardManager::CopyScreenArea(win::POINT topLeft, win::POINT bottomRight)
{
    if (bottomRight.x == 0 || bottomRight.y == 0)
        return false;
    const int16_t width = int16_t(bottomRight.x - topLeft.x);
    const int16_t height = int16_t(bottomRight.y - topLeft.y);
    if (width <= 0 || height <= 0)
        return false;
    const win::HDC screen = win::GetDC(0);
    if (!screen)
        return false;
    const win::HDC memory = win::CreateCompatibleDC(screen);
    // The bitmap is made from the screen's context because a new memory context holds a monochrome
    // bitmap, and one made from it would lose the colours.
    const win::HBITMAP bitmap = memory ? win::CreateCompatibleBitmap(screen, width, height) : win::HBITMAP(0);
    bool copied = false;
    if (bitmap) {
        const win::HGDIOBJ before = win::SelectObject(memory, bitmap);
        copied = win::BitBlt(memory, 0, 0, width, height, screen, topLeft.x, topLeft.y, win::SRCCOPY) != 0;
        // The bitmap must be selected out of the context before the context is deleted and the
        // clipboard receives it.
        win::SelectObject(memory, before);
    }
    if (memory)
        win::DeleteDC(memory);
    win::ReleaseDC(0, screen);
    if (!copied) {
        if (bitmap)
            win::DeleteObject(bitmap);
        return false;
    }
    return PutData(bitmap, win::CF_BITMAP);
}

bool ClipboardLacksText(win::HWND window)
{
    if (!win::OpenClipboard(window))
        return true;
    const bool text = win::IsClipboardFormatAvailable(win::CF_TEXT) != 0;
    win::CloseClipboard();
    return !text;
}
