// A recorded page goes to the clipboard as a metafile picture: the picture's suggested size
// keeps the page body's proportions with its larger side at about 20000 units.
#pragma once

#include <cstdint>

#include "core/result.h"
#include "platform/classlib/geometry.h"
#include "platform/kernel/win_types.h"

// "The picture could not be copied to the clipboard."
inline constexpr uint16_t kPictureNotCopiedId = 6423;

struct MetafilePictureExtents {
    int16_t x = 0;
    int16_t y = 0;
};

// The extents of the picture of a body: each side times 20000 / the larger side in whole
// units, so that a 640 x 480 body gives 19840 x 14880. A body larger than 20000 is brought
// down to 20000 on its larger side in the same proportion; an empty body suggests no size.
MetafilePictureExtents MetafileExtentsForBody(Dimension body);

// Hands the metafile to the clipboard as a CF_METAFILEPICT picture with the body's extents,
// owner the given window; the clipboard owns the metafile from then on. When the clipboard
// cannot take it (no metafile, no memory, the clipboard held open by another window, the data
// refused) the metafile is deleted, the failure reported with its message, and the message's
// id answered; 0 when the picture is on the clipboard.
Result CopyMetafileToClipboard(win::HMETAFILE metafile, Dimension body, win::HWND owner);
