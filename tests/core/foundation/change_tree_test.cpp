// The change tree over real windows: panes and dialogs of every base under the main frame, each
// served once by a broadcast (its Notify and the refresh message to its window), none while
// notifications are off, and a handler that closes a dialog while the walk runs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "draw/standard_dialog.h"
#include "tests/core/foundation/foundation_fixture.h"

namespace {

using foundationtest::FoundationTest;

// What one window of the tree saw: "N" for each change record, "R" for each refresh message.
using Seen = std::vector<std::string>;

class LoggedPane : public ChildPane {
public:
    LoggedPane(::Window* parent, ChangeNode* parentNode) : ChildPane(parent, parentNode) {}
    void Notify(const ChangeRecord& record) override
    {
        seen.push_back("N" + std::to_string(record.code));
        if (onNotify)
            onNotify();
    }
    long UserEvent(const Event& event) override
    {
        if (event.Message() == win::WM_USER)
            seen.push_back("R");
        return 0;
    }
    Seen seen;
    std::function<void()> onNotify;
};

template <typename Base>
class LoggedDialog : public Base {
public:
    template <typename... Args>
    explicit LoggedDialog(Args&&... args) : Base(std::forward<Args>(args)...)
    {}
    void Notify(const ChangeRecord& record) override { seen.push_back("N" + std::to_string(record.code)); }
    long UserEvent(const Event& event) override
    {
        if (event.Message() == win::WM_USER)
            seen.push_back("R");
        return 0;
    }
    Seen seen;
};

using LoggedStandardDialog = LoggedDialog<StandardDialog>;
using LoggedPaneDialog = LoggedDialog<PaneDialog>;

// frame
// +- sheet (pane)
// |  +- details (standard dialog)
// +- chart (pane)
// +- page (pane dialog)
class ChangeTreeTest : public FoundationTest {
protected:
    void SetUp() override
    {
        FoundationTest::SetUp();
        sheet = std::make_unique<LoggedPane>(frame.get(), nullptr);
        details = std::make_unique<LoggedStandardDialog>(frame.get(), uint16_t(900), sheet.get(), false);
        chart = std::make_unique<LoggedPane>(frame.get(), nullptr);
        page = std::make_unique<LoggedPaneDialog>(frame.get(), uint16_t(900), false);
        frame->codes.clear();
    }
    void TearDown() override
    {
        page.reset();
        chart.reset();
        details.reset();
        sheet.reset();
        FoundationTest::TearDown();
    }

    std::unique_ptr<LoggedPane> sheet;
    std::unique_ptr<LoggedStandardDialog> details;
    std::unique_ptr<LoggedPane> chart;
    std::unique_ptr<LoggedPaneDialog> page;
};

TEST_F(ChangeTreeTest, ABroadcastServesEveryPaneAndDialogOnce)
{
    ASSERT_EQ(static_cast<ChangeNode&>(*details).Parent(), sheet.get());
    ASSERT_EQ(static_cast<ChangeNode&>(*page).Parent(), frame.get());
    BroadcastChange(chart.get(), 9);  // the sender is in the tree: served first, once
    const Seen once{"N9", "R"};
    EXPECT_EQ(chart->seen, once);
    EXPECT_EQ(sheet->seen, once);
    EXPECT_EQ(details->seen, once);
    EXPECT_EQ(page->seen, once);
    EXPECT_EQ(frame->codes, (std::vector<int16_t>{9}));
}

TEST_F(ChangeTreeTest, NothingArrivesWhileNotificationsAreOffNorAfterwards)
{
    {
        NotificationsOff printing;
        BroadcastChange(sheet.get(), 9);
        BroadcastChange(details.get(), 27);
    }
    EXPECT_TRUE(NotificationsEnabled());
    EXPECT_TRUE(sheet->seen.empty());
    EXPECT_TRUE(details->seen.empty());
    EXPECT_TRUE(page->seen.empty());
    EXPECT_TRUE(frame->codes.empty());

    BroadcastChange(nullptr, 100);  // the broadcast after the print job: only this one arrives
    EXPECT_EQ(page->seen, (Seen{"N100", "R"}));
    EXPECT_EQ(frame->codes, (std::vector<int16_t>{100}));
}

TEST_F(ChangeTreeTest, APaneThatClosesADialogDuringTheWalkLeavesTheRestServed)
{
    // The page (newest child of the frame) is served before the chart; the chart closes the
    // sheet's dialog, which the walk has already listed.
    chart->onNotify = [this] { details.reset(); };
    BroadcastChange(page.get(), 43);
    EXPECT_EQ(details, nullptr);
    EXPECT_EQ(sheet->seen, (Seen{"N43", "R"}));
    EXPECT_EQ(chart->seen, (Seen{"N43", "R"}));
    EXPECT_EQ(page->seen, (Seen{"N43", "R"}));
    EXPECT_EQ(frame->codes, (std::vector<int16_t>{43}));
}

}  // namespace
