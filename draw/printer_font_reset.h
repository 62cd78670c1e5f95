// The font pool's part of a printer reset (core/printer_reset.h), for the start-up code that
// makes the font pool to install: the printer's face list is built again on the new printer,
// every stored font setting is resolved against the new lists, the old list goes and every
// created font is released.
#pragma once

#include "core/printer_reset.h"
#include "draw/font_pool.h"
#include "platform/classlib/printer.h"
#include "report/services/page_setup_services.h"

// printer null: no printer now; the pool stops measuring on the device context that went.
inline void ResetPrinterFonts(Printer* printer)
{
    FontPool* pool = TheFontPool();
    if (pool == nullptr)
        return;
    if (printer == nullptr)
        pool->SetPrinterDevice(0, pool->PrinterResolution(), pool->PrinterScale());
    else
        pool->ChangePrinter(printer->Handle(), GetPageSetup().printerDpiY, GetPageSetup().GetScale());
}

inline void InstallPrinterFontReset() { SetPrinterFontReset(&ResetPrinterFonts); }
inline void RemovePrinterFontReset() { SetPrinterFontReset(nullptr); }
