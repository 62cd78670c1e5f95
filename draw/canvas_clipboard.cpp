/*
 * Wraps a finished metafile in a movable global block, with a size suggested from the page body,
 * and gives both to the clipboard. Until the clipboard accepts the block, both handles belong to
 * this code, so each failure goes through Refuse, which frees them. After acceptance neither may
 * be freed here.
 */
#include "draw/canvas_clipboard.h"

#include <algorithm>

#include "core/res_message.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/clipboard.h"

namespace {

constexpr int32_t kPictureSide = 20000;

Result Refuse(win::HMETAFILE metafile, win::HGLOBAL block)
{
    if (block)
        win::GlobalFree(block);
    if (metafile)
        win::DeleteMetaFile(metafile);
    ShowError(kPictureNotCopiedId);
    return kPictureNotCopiedId;
}

}  // namespace

MetafilePictureExtents MetafileExtentsForBody(Dimension body)
{
    const int32_t w = std::max<int32_t>(0, body.Width());
    const int32_t h = std::max<int32_t>(0, body.Height());
    const int32_t larger = std::max(w, h);
    if (larger == 0)
        return {};
    // A whole factor keeps the proportions exact: 300 x 200 gives 66, and so 19800 x 13200.
    const int32_t q = kPictureSide / larger;
    if (q > 0)
        return {int16_t(w * q), int16_t(h * q)};
    // A body wider than the picture side would get no size at all from the whole factor.
    return {int16_t(w * kPictureSide / larger), int16_t(h * kPictureSide / larger)};
}

Result CopyMetafileToClipboard(win::HMETAFILE metafile, Dimension body, win::HWND owner)
{
    if (!metafile)
        return Refuse(0, 0);
    const win::HGLOBAL block = win::GlobalAlloc(win::GHND, sizeof(win::METAFILEPICT));
    auto* picture = block ? static_cast<win::METAFILEPICT*>(win::GlobalLock(block)) : nullptr;
    if (!picture)
        return Refuse(metafile, block);
    const MetafilePictureExtents extents = MetafileExtentsForBody(body);
    picture->mm = win::MM_ANISOTROPIC;
    picture->xExt = extents.x;
    picture->yExt = extents.y;
    picture->hMF = metafile;
    // The clipboard requires an unlocked block, so the fields are complete before this point.
    win::GlobalUnlock(block);

    if (!win::OpenClipboard(owner))
        return Refuse(metafile, block);
    // Emptying makes the opening window the clipboard's owner and has to precede setting the data.
    win::EmptyClipboard();
    const bool taken = win::SetClipboardData(win::CF_METAFILEPICT, block) != 0;
    win::CloseClipboard();
    if (!taken)
        return Refuse(metafile, block);
    return 0;
}
