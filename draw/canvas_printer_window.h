// The window a print canvas draws through: the pages of a printer, drawn on its device
// context in canvas coordinates (origin at the bottom-left of the printable area, y up).
#pragma once

#include "platform/classlib/device_window.h"
#include "platform/classlib/printer.h"

class PrinterPageWindow : public DeviceWindow {
public:
    explicit PrinterPageWindow(Printer& printer) : DeviceWindow(printer.Handle(), printer.PageSize()), printer_(printer)
    {}
    Printer& GetPrinter() const { return printer_; }

private:
    Printer& printer_;
};
