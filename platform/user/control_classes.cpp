// Registration of the built-in control classes when the window system starts.
#include "platform/user/control_support.h"
#include "platform/user/controls.h"
#include "platform/user/user.h"

namespace win::user {

namespace {

void Register(const char* name, WNDPROC proc, UINT style, UINT cursor)
{
    WNDCLASS wc;
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.hCursor = LoadCursor(0, cursor);
    wc.hbrBackground = 0;  // each control paints all of itself
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

}  // namespace

void RegisterControlClasses()
{
    Register("BUTTON", ButtonWindowProc, CS_DBLCLKS, IDC_ARROW);
    Register("STATIC", StaticWindowProc, 0, IDC_ARROW);
    Register("EDIT", EditWindowProc, CS_DBLCLKS, IDC_IBEAM);
    Register("LISTBOX", ListBoxWindowProc, CS_DBLCLKS, IDC_ARROW);
    Register("COMBOBOX", ComboBoxWindowProc, CS_DBLCLKS, IDC_ARROW);
    Register("ComboLBox", ComboListWindowProc, CS_DBLCLKS | CS_SAVEBITS, IDC_ARROW);
    Register("SCROLLBAR", ScrollBarWindowProc, CS_DBLCLKS, IDC_ARROW);
}

}  // namespace win::user
