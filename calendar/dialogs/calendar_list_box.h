// The calendar choice of the dialogs that name a calendar.
#pragma once

class BaseListBox;
class CalendarLibrary;

// Fills a list box with the entry " " (no calendar) and then every calendar's name in library
// order.
void FillCalendarListBox(BaseListBox& listBox, const CalendarLibrary& library);
