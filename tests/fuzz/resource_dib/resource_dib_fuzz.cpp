// Reads bytes as the program's BITMAP and ICON resources are read: LoadBitmap and LoadIcon of
// a resource holding them, and the class library's bitmap made from a ".BMP" file's bytes;
// whatever loads is drawn and freed. A damaged resource must load as nothing.
#include <cstdint>
#include <memory>

#include "fuzz/bmp_picture/memory_target.h"
#include "fuzz/fuzz_support.h"
#include "platform/classlib/bitmap.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/resources.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/resource_pictures.h"
#include "platform/user/window_system.h"

namespace {

constexpr uint16_t kResourceId = 1;

// A module of one BITMAP and one ICON resource, both holding the bytes of the current input,
// registered ahead of everything else, and a memory bitmap to draw on.
class ResourceSession {
public:
    static ResourceSession& Get()
    {
        static ResourceSession session;
        return session;
    }
    void Hold(const uint8_t* data, size_t size)
    {
        for (win::FileResource& f : files_) {
            f.data = data;
            f.size = uint32_t(size);
        }
    }
    win::HDC Dc() const { return target_->Dc(); }

private:
    ResourceSession()
    {
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(160, 120));
        files_[0] = {win::RT_BITMAP, win::ResourceNameOf(kResourceId), "FUZZ.BMP", nullptr, 0};
        files_[1] = {win::RT_ICON, win::ResourceNameOf(kResourceId), "FUZZ.ICO", nullptr, 0};
        module_.scriptName = "fuzz.rc";
        module_.files = files_;
        module_.fileCount = 2;
        win::RegisterResourceModule(module_);
        target_ = std::make_unique<picturefuzz::MemoryTarget>();
    }
    ~ResourceSession()
    {
        target_.reset();
        win::UnregisterResourceModule(module_);
        win::user::StopWindowSystem();
    }

    win::FileResource files_[2]{};
    win::ResourceModule module_{};
    std::unique_ptr<picturefuzz::MemoryTarget> target_;
};

void DrawBitmap(win::HDC dc, win::HBITMAP bitmap)
{
    win::BITMAP info{};
    if (win::GetObject(bitmap, int16_t(sizeof info), &info) == 0)
        std::abort();  // a bitmap that loaded answers its size
    const win::HDC memory = win::CreateCompatibleDC(dc);
    const win::HGDIOBJ old = win::SelectObject(memory, bitmap);
    // A corner only: the loading is under test, not the blit of a large picture.
    win::BitBlt(dc, 0, 0, 8, 8, memory, int16_t(info.bmWidth / 2), int16_t(info.bmHeight / 2), win::SRCCOPY);
    win::SelectObject(memory, old);
    win::DeleteDC(memory);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResourceSession& session = ResourceSession::Get();
    session.Hold(data, size);
    if (const win::HBITMAP bitmap = win::LoadBitmap(0, win::MAKEINTRESOURCE(kResourceId))) {
        DrawBitmap(session.Dc(), bitmap);
        win::DeleteObject(bitmap);
    }
    if (const win::HICON icon = win::LoadIcon(0, win::MAKEINTRESOURCE(kResourceId))) {
        win::DrawIcon(session.Dc(), 2, 2, icon);
        win::DestroyIcon(icon);
    }
    {
        const Bitmap fromFile = Bitmap::FromFileBytes(data, uint32_t(size));
        if (fromFile.isValid())
            DrawBitmap(session.Dc(), win::HBITMAP(fromFile.Handle()));
    }
    session.Hold(nullptr, 0);
    return 0;
}
