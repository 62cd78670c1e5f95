// The main window base: its node is the root, two compactings within three minutes
// discard the undo history and warn, the minimum tracking size, and the resources warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/standard_dialog.h"
#include "platform/user/message_box.h"
#include "tests/core/foundation/foundation_fixture.h"

namespace {

using foundationtest::MessageBoxTest;

// Sends the message straight to the frame with the ratio in wParam. Warnings end up as text in
// boxes, where they can be counted and read.
class BroadcastWindowTest : public MessageBoxTest {
protected:
    void Compact(win::WPARAM ratio) { win::SendMessage(frame->Handle(), win::WM_COMPACTING, ratio, 0); }
};

TEST_F(BroadcastWindowTest, TheFirstCompactingKeepsTheHistoryASecondWithinThreeMinutesWarns)
{
    Compact(0x8000);
    EXPECT_TRUE(boxes.empty());  // the first one ever, even right after start-up
    win::clock::AdvanceFakeClock(1000);
    Compact(0x8000);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "KW6 is out of memory.\nPlease exit the program.");
    win::clock::AdvanceFakeClock(1000);
    // The ratio picks the wording: 0x8000 gives out of memory, 0x1000 the milder text. An earlier
    // warning does not silence the next one.
    Compact(0x1000);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "KW6 has become low on memory.\nPlease close other applications and/or projects.");
}

TEST_F(BroadcastWindowTest, ACompactingAfterAQuietPeriodShowsNothing)
{
    Compact(0x8000);
    // A gap of exactly kCompactingWindowMs already counts as quiet; only a shorter one warns.
    win::clock::AdvanceFakeClock(kCompactingWindowMs);
    Compact(0x8000);
    win::clock::AdvanceFakeClock(kCompactingWindowMs + 5);
    Compact(0x8000);
    EXPECT_TRUE(boxes.empty());
}

// A frame with a smallest size.
class SizedFrame : public BroadcastWindow {
public:
    bool GetMinTrackSize(win::POINT& size) override
    {
        size = win::POINT{320, 200};
        return true;
    }
};

TEST_F(BroadcastWindowTest, TheMinimumTrackingSizeComesFromTheFrame)
{
    SizedFrame sized;
    win::MINMAXINFO info{};
    win::LParamPointer pointer(&info);
    // The message returns 1 when GetMinTrackSize supplied a size. The plain frame below does not,
    // and the result is 0.
    EXPECT_EQ(win::SendMessage(sized.Handle(), win::WM_GETMINMAXINFO, 0, pointer.Value()), 1);
    EXPECT_EQ(info.ptMinTrackSize.x, 320);
    EXPECT_EQ(info.ptMinTrackSize.y, 200);
    win::MINMAXINFO plain{};
    win::LParamPointer plainPointer(&plain);
    EXPECT_EQ(win::SendMessage(frame->Handle(), win::WM_GETMINMAXINFO, 0, plainPointer.Value()), 0);
}

TEST_F(BroadcastWindowTest, ABroadcastReachesPanesAndDialogsUnderTheFrame)
{
    struct Pane : ChildPane {
        explicit Pane(::Window* parent) : ChildPane(parent) {}
        void Notify(const ChangeRecord& record) override { codes.push_back(record.code); }
        std::vector<int16_t> codes;
    };
    Pane pane(frame.get());
    // The dialog's window belongs to the frame but its node hangs under pane. A change sent from
    // the dialog therefore climbs to pane and on to the frame, and each records 77 exactly once.
    StandardDialog dialog(frame.get(), 900, &pane, false);
    EXPECT_EQ(static_cast<ChangeNode&>(dialog).Parent(), &pane);
    EXPECT_EQ(static_cast<ChangeNode&>(pane).Parent(), frame.get());
    BroadcastChange(&dialog, 77);
    EXPECT_EQ(pane.codes, (std::vector<int16_t>{77}));
    EXPECT_EQ(frame->codes, (std::vector<int16_t>{77}));
}

TEST_F(BroadcastWindowTest, PaintingCanBeSwitchedOffForALongRun)
{
    EXPECT_TRUE(IsPaintEnabled());
    // The result is false although painting was on, so it is not the previous state. A caller that
    // wants to restore that must read IsPaintEnabled first.
    EXPECT_FALSE(SetPaintEnabled(false));
    EXPECT_FALSE(IsPaintEnabled());
    SetPaintEnabled(true);
    EXPECT_TRUE(IsPaintEnabled());
}

TEST_F(BroadcastWindowTest, TheFirstResourceReadingNeverWarns)
{
    // Forgets any earlier reading, so that the next check really is the first; otherwise it would
    // be compared with a value left by another test.
    ResetSystemResourceReading();
    CheckSystemResources();
    CheckSystemResources();  // an equal reading does not warn either
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
