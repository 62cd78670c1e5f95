// What a combo box and the list it drops down tell each other. The list sends these codes to
// its combo box through WM_COMMAND (lParam MAKELONG(list, code)) beside the list box ones.
#pragma once

#include "platform/kernel/win_types.h"

namespace win::user {

constexpr WORD kComboListChosen = 0x7F01;     // the mouse was let go over an item
constexpr WORD kComboListCancelled = 0x7F02;  // a click outside the dropped list

}  // namespace win::user
