// Draws bytes as a ".BMP" picture file through DrawPictureFile, the way a view draws a
// picture the user named: a damaged file must answer one of the picture reader's messages.
#include <cstdint>
#include <cstdlib>

#include "draw/dib_picture.h"
#include "fuzz/bmp_picture/picture_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const PictureResult result = picturefuzz::PictureSession::Get().Draw("FUZZ.BMP", data, size);
    switch (result) {
    case 0:
    case kCannotOpenFileId:
    case kCreatePaletteFailedId:
    case kCouldNotLoadRleId:
    case kUnableToDrawBitmapId:
        return 0;
    default:
        std::abort();  // a failure no message of the reader names
    }
}
