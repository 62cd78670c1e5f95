// The main window base: its node is the root, two compactings within three minutes
// discard the undo history and warn, the minimum tracking size, and the resources warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/standard_dialog.h"
#include "platform/freestore/free_store.h"
#include "platform/user/message_box.h"
#include "tests/core/foundation/foundation_fixture.h"

namespace {

using foundationtest::MessageBoxTest;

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
    Compact(0x1000);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1], "KW6 has become low on memory.\nPlease close other applications and/or projects.");
}

TEST_F(BroadcastWindowTest, ACompactingAfterAQuietPeriodShowsNothing)
{
    Compact(0x8000);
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
    EXPECT_FALSE(SetPaintEnabled(false));
    EXPECT_FALSE(IsPaintEnabled());
    SetPaintEnabled(true);
    EXPECT_TRUE(IsPaintEnabled());
}

TEST_F(BroadcastWindowTest, TheFirstResourceReadingNeverWarns)
{
    ResetSystemResourceReading();
    CheckSystemResources();
    CheckSystemResources();  // an equal reading does not warn either
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BroadcastWindowTest, ALowerReadingBelowFivePercentWarnsOnce)
{
    const char* warning =
        "KW6 is running out of system resources.\nPlease close other applications or exit the program.";
    struct Step {
        int16_t percent;
        bool warns;
    };
    // The first reading never warns; a lower one below 5 does; an equal or higher one does not.
    const Step steps[] = {{3, false}, {3, false}, {2, true}, {2, false}, {4, false}, {1, true}, {6, false}, {5, false}};
    ResetSystemResourceReading();
    size_t shown = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.percent);
        win::SetFreeSystemResourcesOverride(step.percent);
        CheckSystemResources();
        if (step.warns) {
            ASSERT_EQ(boxes.size(), shown + 1);
            EXPECT_EQ(boxes.back(), warning);
            ++shown;
        }
        EXPECT_EQ(boxes.size(), shown);
    }
    win::SetFreeSystemResourcesOverride(-1);
}

TEST_F(BroadcastWindowTest, AHeapRunningFullLowersTheReadingUntilItWarns)
{
    win::SetFreeSystemResourcesOverride(-1);
    ResetSystemResourceReading();
    const int16_t plenty = int16_t(win::GetFreeSystemResources(win::GFSR_SYSTEMRESOURCES));
    EXPECT_GT(plenty, 50);
    CheckSystemResources();
    // A heap with a limit, filled to 97 percent of it.
    WindowsFS heap(100000);
    void* block = heap.Allocate(97000);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(win::GetFreeSystemResources(win::GFSR_SYSTEMRESOURCES), 3);
    EXPECT_EQ(win::GetFreeSystemResources(win::GFSR_USERRESOURCES), 3);
    CheckSystemResources();
    ASSERT_EQ(boxes.size(), 1u);
    heap.Release(block);
    EXPECT_EQ(win::GetFreeSystemResources(win::GFSR_SYSTEMRESOURCES), plenty);
    CheckSystemResources();
    EXPECT_EQ(boxes.size(), 1u);
}

}  // namespace
