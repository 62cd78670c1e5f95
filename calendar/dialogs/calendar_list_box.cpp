/*
 * Rebuilds the whole choice on each call: old entries are cleared, then the blank one precedes the
 * library's names.
 */
#include "calendar/dialogs/calendar_list_box.h"

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "platform/classlib/list_box.h"

void FillCalendarListBox(BaseListBox& listBox, const CalendarLibrary& library)
{
    listBox.Clear();
    listBox.AddString(" ");
    for (int16_t i = 0; i < library.Count(); ++i)
        listBox.AddString(library.At(i)->Name());
}
