// ClipboardManager: the one application-wide object through which the program puts text and
// pictures on the clipboard and reads text back for pasting. Copied cell ranges travel as
// text: the cells of a row separated by TAB, each row ended by CR LF. For the editable sheets
// it also remembers the last range one of them copied, the sheet kind it came from, and the
// text block it put on the clipboard, so that a sheet can tell whether what the clipboard holds
// is still its own copy.
//
// A paste works on a copy of the clipboard text that the manager owns: BeginPaste takes the
// text and closes the clipboard, and NextCell walks that copy, never beyond its end.
#pragma once

#include <cstdint>
#include <string>

#include "frame/services/copied_range.h"
#include "platform/kernel/win_types.h"

// A clipboard text block larger than this asks whether to paste without undo.
inline constexpr uint32_t kLargePasteBytes = 3000;

class ClipboardManager {
public:
    // The owner starts as whatever window owns the clipboard now.
    ClipboardManager();
    ~ClipboardManager();
    ClipboardManager(const ClipboardManager&) = delete;
    ClipboardManager& operator=(const ClipboardManager&) = delete;

    // The object of the run, null while there is none.
    static ClipboardManager* Global();
    static void SetGlobal(ClipboardManager* manager);

    // ---- Ownership ----
    void SetOwner(win::HWND window) { owner_ = window; }
    win::HWND Owner() const { return owner_; }
    // Reads the clipboard's owner into the owner and tells whether it is the main frame.
    bool OwnedByMainFrame();
    // Whether the clipboard still holds the text block this manager last put there, and the
    // main frame owns it: a sheet's copy has not been replaced since.
    bool HoldsLastCopy();
    // Opens, empties and closes the clipboard for the window; the owner becomes none. Nothing
    // happens when the clipboard cannot be opened.
    void Empty(win::HWND window);

    // ---- The last copy of an editable sheet ----
    void SetCopiedRegion(const CopiedRange& region) { region_ = region; }
    const CopiedRange& CopiedRegion() const { return region_; }
    void SetSourceKind(int16_t kind) { sourceKind_ = kind; }
    int16_t SourceKind() const { return sourceKind_; }
    void SetWholeRows(bool wholeRows) { wholeRows_ = wholeRows ? 1 : 0; }
    bool WholeRows() const { return wholeRows_ != 0; }

    // ---- Building text ----
    // Appends text and a NUL to the block (a new one when block is 0) at offset used; used
    // grows by the text's length, which length receives. The block may hold room beyond the
    // NUL. On a memory failure the message is shown, the block given is freed and 0 is
    // returned.
    win::HGLOBAL AppendText(win::HGLOBAL block, const char* text, uint32_t& used, uint32_t& length);
    // Puts the block, cut to its text and NUL, on the clipboard as text (it belongs to the
    // clipboard from then on) while the clipboard is open; the manager remembers it as its
    // last copy.
    [[nodiscard]] bool SetOpenClipboardText(win::HGLOBAL block);
    // Opens the clipboard for the owner, empties it, sets the data in the format and closes it;
    // false when the clipboard cannot be opened (the data is then freed).
    [[nodiscard]] bool PutData(win::HANDLE data, win::UINT format);

    // ---- Pasting ----
    // Takes a copy of the clipboard text and counts its cells (CountCells). True when the text
    // holds a rectangle of cells; then NextCell gives them one by one, row by row.
    [[nodiscard]] bool BeginPaste();
    // Once the paste is known to go ahead: a text block larger than kLargePasteBytes asks
    // whether to paste without undo, and Yes clears the undo history and stops recording until
    // EndPaste. Asked only then, so that a paste refused for its shape or size changes nothing.
    void AskAboutLargePaste();
    // Counts the rows, columns and cells of a text; shows why it is not a rectangle.
    bool CountCells(const std::string& text);
    // The next cell of the paste text (empty at its end); the position moves behind the
    // cell's TAB or CR, and behind the LF after a CR.
    std::string NextCell();
    // Back to the first cell.
    void RestartCells() { cursor_ = 0; }
    // Ends a paste: undo recording goes back on when BeginPaste turned it off.
    void EndPaste();
    bool UndoSwitchedOff() const { return undoSwitchedOff_ != 0; }
    int32_t Rows() const { return rows_; }
    int32_t Columns() const { return columns_; }
    int32_t Cells() const { return cells_; }

    // ---- Pictures ----
    // Copies the screen area (screen pixels, top-left included, bottom-right excluded) into a
    // new bitmap and puts it on the clipboard in place of what it held. An area whose
    // bottom-right corner has a zero coordinate, or that is empty, copies nothing.
    [[nodiscard]] bool CopyScreenArea(win::POINT topLeft, win::POINT bottomRight);

private:
    win::HWND MainWindow() const;

    uint8_t wholeRows_ = 0;
    uint8_t undoSwitchedOff_ = 0;
    int32_t rows_ = 0;
    int32_t columns_ = 0;
    int32_t cells_ = 0;
    win::HWND owner_ = 0;
    CopiedRange region_;
    int16_t sourceKind_ = 0;
    win::HGLOBAL lastCopy_ = 0;
    std::string pasteText_;
    uint32_t pasteBlockSize_ = 0;
    std::size_t cursor_ = 0;
};

// True when the clipboard offers no text or cannot be opened.
bool ClipboardLacksText(win::HWND window);
