// What the picture harnesses share: a headless window system with one frame window and a
// memory bitmap to draw on (MemoryTarget), made on first use and thrown away when the process ends, with the
// message boxes kept quiet (a harness reads every failure from the result instead).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/res_message.h"
#include "core/string.h"
#include "draw/picture_file.h"
#include "fuzz/bmp_picture/memory_target.h"
#include "fuzz/fuzz_support.h"
#include "platform/classlib/app_window.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/window_system.h"

namespace picturefuzz {

class PictureSession {
public:
    static PictureSession& Get()
    {
        static PictureSession session;
        return session;
    }

    // Writes the bytes as the named file of the fuzz folder and draws it with DrawPictureFile
    // into a 12 x 10 rectangle of the memory bitmap (small: the reader is under test, not the
    // blit); what the drawing came to.
    PictureResult Draw(const std::string& name, const uint8_t* data, size_t size)
    {
        // A new file each time: rewriting one in place makes some file systems flush it.
        std::error_code ignored;
        std::filesystem::remove(folder_.Host(name), ignored);
        folder_.Write(name, data, size);
        const String path(fuzzsupport::FuzzFolder::Dos(name).c_str());
        return DrawPictureFile(*frame_, {4, 30}, {16, 20}, path, target_->Dc());
    }

    PictureSession(const PictureSession&) = delete;
    PictureSession& operator=(const PictureSession&) = delete;

private:
    PictureSession() : folder_(fuzzsupport::FuzzFolder::Get())
    {
        win::clock::UseFakeClock(100000);
        win::user::StartWindowSystem(std::make_unique<win::screen::HeadlessScreen>(320, 240));
        SetMessagesSuppressed(true);
        frame_ = std::make_unique<TopAppWindow>("Pictures", nullptr, Dimension(96, 80));
        target_ = std::make_unique<MemoryTarget>();
    }
    ~PictureSession()
    {
        target_.reset();
        frame_.reset();
        win::user::StopWindowSystem();
        win::clock::UseRealClock();
    }

    fuzzsupport::FuzzFolder& folder_;
    std::unique_ptr<TopAppWindow> frame_;
    std::unique_ptr<MemoryTarget> target_;
};

}  // namespace picturefuzz
