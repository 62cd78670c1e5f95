/*
 * Asks for an output file name in a small modal dialog, and whether an existing file may be
 * replaced in a message box, and gives both questions to the printer driver as callbacks.
 * AskFileName runs the dialog from a template built in memory and shares the text with
 * NameDialogProc through g_asked, which is set only while the dialog is up. The dialog procedure
 * fills the field from that string and writes it back on OK alone, so a cancelled dialog leaves
 * the caller's name as it was.
 */
#include "platform/user/print_file_dialog.h"

#include <string>

#include "platform/gdi/printer_driver.h"
#include "platform/kernel/resource_tables.h"
#include "platform/user/controls.h"
#include "platform/user/dialogs.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

namespace win::user {
namespace {

constexpr int16_t kNameField = 100;
constexpr int16_t kLongestName = 144;  // a DOS path
constexpr const char* kCaption = "Print To File";

// The order matters: it is the tab order, and the label's Alt+O goes to the control after it, the
// edit field.
const DialogItemResource kItems[] = {
    {6, 8, 62, 8, 0xFFFF, WS_CHILD | WS_VISIBLE | SS_LEFT, "STATIC", "&Output File Name:", 0},
    {70, 6, 94, 12, uint16_t(kNameField), WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, "EDIT", "",
     0},
    {42, 26, 40, 14, uint16_t(IDOK), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, "BUTTON", "OK", 0},
    {90, 26, 40, 14, uint16_t(IDCANCEL), WS_CHILD | WS_VISIBLE | WS_TABSTOP, "BUTTON", "Cancel", 0},
};

const DialogResource kTemplate = {ResourceName{0, nullptr},
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
                                  0,
                                  0,
                                  170,
                                  46,
                                  kCaption,
                                  ResourceName{0, nullptr},
                                  nullptr,
                                  8,
                                  "MS Sans Serif",
                                  kItems,
                                  uint16_t(sizeof(kItems) / sizeof(kItems[0]))};

// The name being asked for; one modal dialog runs at a time.
std::string* g_asked = nullptr;

BOOL NameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        // In the middle of the screen, as the printer's own dialogs came up.
        RECT r;
        GetWindowRect(dialog, &r);
        const int16_t width = int16_t(r.right - r.left), height = int16_t(r.bottom - r.top);
        MoveWindow(dialog, int16_t((GetSystemMetrics(SM_CXSCREEN) - width) / 2),
                   int16_t((GetSystemMetrics(SM_CYSCREEN) - height) / 2), width, height, FALSE);
        SetDlgItemText(dialog, kNameField, g_asked ? g_asked->c_str() : "");
        // Selects the whole proposed name, so that typing replaces it.
        SendMessage(GetDlgItem(dialog, kNameField), EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
        SetFocus(GetDlgItem(dialog, kNameField));
        // FALSE tells the dialog manager that the focus has been set here; TRUE would let it
        // choose the focus itself.
        return FALSE;
    }
    case WM_COMMAND:
        if (wParam == IDOK) {
            char name[kLongestName + 1] = {};
            // The buffer has one byte more than the longest name for the closing zero, and a
            // longer entry is cut off.
            GetDlgItemText(dialog, kNameField, name, int16_t(sizeof(name)));
            if (g_asked)
                *g_asked = name;
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

bool AskFileName(std::string& name)
{
    std::string asked = name;
    g_asked = &asked;
    const int16_t answer = DialogBoxIndirect(kProgramInstance, &kTemplate, GetActiveWindow(), NameDialogProc);
    g_asked = nullptr;
    // Any answer but 1 counts as a cancel, including the -1 of a dialog that could not be created.
    if (answer != 1)
        return false;
    // Surrounding blanks are not part of a name.
    const size_t first = asked.find_first_not_of(' ');
    const size_t last = asked.find_last_not_of(' ');
    // For two blanks, "out.pdf" and one blank, first is 2 and last is 8, so 7 characters are kept.
    // A name of blanks alone becomes empty and the function returns false.
    name = first == std::string::npos ? std::string() : asked.substr(first, last - first + 1);
    return !name.empty();
}

bool ConfirmOverwrite(const std::string& name)
{
    const std::string text = name + " already exists.\nDo you want to replace it?";
    // Anything but a clear Yes keeps the existing file.
    return MessageBox(GetActiveWindow(), text.c_str(), kCaption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

}  // namespace

void InstallPrintFileDialog() { SetPrintFileQuestions({&AskFileName, &ConfirmOverwrite}); }

void RemovePrintFileDialog() { SetPrintFileQuestions({}); }

}  // namespace win::user
