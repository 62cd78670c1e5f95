// Helpers shared by the files that implement the GDI calls.
#pragma once

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/metafile_recorder.h"

namespace win::gdi {

inline DeviceContext* DcOf(HDC dc) { return ObjectTable::Instance().Dc(dc); }
inline GdiObject* ObjOf(HGDIOBJ h, ObjectKind kind) { return ObjectTable::Instance().Get(h, kind); }
inline MetafileRecorder* RecorderOf(DeviceContext* dc) { return dc ? dc->recorder.get() : nullptr; }
inline uint16_t W(int32_t v) { return uint16_t(int16_t(v)); }
inline uint16_t Lo(DWORD v) { return uint16_t(v & 0xFFFF); }
inline uint16_t Hi(DWORD v) { return uint16_t(v >> 16); }
inline DWORD Pack(int32_t x, int32_t y) { return DWORD(uint16_t(int16_t(x))) | (DWORD(uint16_t(int16_t(y))) << 16); }

// Pixel rows of a bitmap as a blit source.
bool BitmapSource(const BitmapData& bitmap, SourcePixels& out);
// The 1x1 monochrome bitmap a new memory DC starts with.
HBITMAP DefaultBitmap();
// Draws the paint over a device area of the DC with the raster operation and records nothing.
void FillDeviceArea(DeviceContext& dc, const Region& area, const Paint& paint, int16_t rop2);

}  // namespace win::gdi
