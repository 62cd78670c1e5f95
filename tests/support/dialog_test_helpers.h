// What the dialog tests share: a main-frame stand-in that records the change codes broadcast
// to it, and a picture of the headless screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/change_node.h"
#include "draw/child_pane.h"
#include "platform/screen/screen.h"
#include "platform/user/window_system.h"
#include "support/kept_pictures.h"
#include "support/window_pixels.h"

namespace testsupport {

// The root of the change tree in a test, with the change codes it received in order.
class RecordingFrame : public BroadcastWindow {
public:
    RecordingFrame() : BroadcastWindow("Corvelle 6") {}
    void Notify(const ChangeRecord& record) override { codes.push_back(record.code); }
    std::vector<int16_t> codes;
};

// Paints what is pending and saves the screen as a PNG in the test's folder and, when
// KW6_PNG_DIR is set, there too (the folder is made when missing). Answers the test's file.
inline std::filesystem::path SaveScreenPicture(const std::filesystem::path& folder, const std::string& name)
{
    win::user::PaintAll();
    const std::filesystem::path path = folder / name;
    EXPECT_TRUE(win::user::CurrentScreen().SaveAsPng(path.string())) << path;
    EXPECT_GT(std::filesystem::exists(path) ? std::filesystem::file_size(path) : 0u, 1000u)
        << "an empty picture: " << path;
    if (const std::filesystem::path keep = KeptPictureFolder(); !keep.empty()) {
        EXPECT_TRUE(win::user::CurrentScreen().SaveAsPng((keep / name).string()));
    }
    return path;
}

}  // namespace testsupport
