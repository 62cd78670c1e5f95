// A pane's own surface: made by the installed factory with the pane and its owner surface,
// drawn through by the pane's drawing operations, deleted with the pane; a pane made without a
// drawing layer draws on its window.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "draw/child_pane.h"
#include "draw/screen_surface.h"
#include "platform/user/user.h"
#include "tests/draw/surfaces/surface_fixture.h"

namespace {

using namespace surfacetest;

// A pane that paints a red square through its surface by table index.
class RedSquarePane : public ChildPane {
public:
    explicit RedSquarePane(::Window* parent) : ChildPane(parent) { EnableBorder(false); }
    long Expose(const ExposeEvt&) override
    {
        ChangeBrushByIndex(3);
        PaintRectangle(Rectangle(5, 5, 20, 20), Fill);
        ChangeBrush(nullptr);
        return 0;
    }
};

// A pane that paints with a brush of its own, which works with or without a surface.
class BluePane : public ChildPane {
public:
    explicit BluePane(::Window* parent) : ChildPane(parent) { EnableBorder(false); }
    long Expose(const ExposeEvt&) override
    {
        ChangeBrush(Brush(Color(0, 0, 255)));
        PaintRectangle(Rectangle(0, 0, 10, 10), Fill);
        ChangeBrush(nullptr);
        return 0;
    }
};

class ChildPaneSurfaceTest : public SurfaceTest {
protected:
    template <typename Pane>
    std::unique_ptr<Pane> ShowPane()
    {
        frame->Show();
        auto pane = std::make_unique<Pane>(frame.get());
        pane->MoveChild(10, 10, 60, 40, true);
        pane->Show();
        pane->RePaint();
        win::user::PumpUntilIdle();
        return pane;
    }
};

TEST_F(ChildPaneSurfaceTest, APaneOnTheScreenDrawsThroughAScreenSurfaceOnItsWindow)
{
    auto pane = ShowPane<RedSquarePane>();
    ASSERT_NE(pane->Surface(), nullptr);
    EXPECT_EQ(pane->Surface()->SurfaceKind(), kScreenSurface);
    EXPECT_EQ(pane->Surface()->GetWindow(), pane.get());
    EXPECT_EQ(PixelAt(*pane, Point(10, 10)), 0xFF0000u);
    EXPECT_EQ(PixelAt(*pane, Point(30, 30)), drawtest::kWhitePixel);
    EXPECT_TRUE(pane->IsRectVisible(Rectangle(-500, -500, 10, 10)));
    EXPECT_EQ(pane->GetPosition(), Point(10, 10));
    EXPECT_EQ(pane->GetSize(), Dimension(60, 40));
}

TEST_F(ChildPaneSurfaceTest, WithoutAnInstalledFactoryAPaneHasAScreenSurfaceOnItsWindow)
{
    RemovePaneSurfaceFactory();
    auto pane = ShowPane<BluePane>();
    ASSERT_NE(pane->Surface(), nullptr);
    EXPECT_EQ(pane->Surface()->SurfaceKind(), kScreenSurface);
    EXPECT_EQ(PixelAt(*pane, Point(5, 5)), 0x0000FFu);
    EXPECT_EQ(pane->GetSize(), Dimension(60, 40));
}

// A surface that tells when it goes, made by a factory that writes down what it was given.
struct FactoryLog {
    std::vector<::Window*> panes;
    std::vector<DrawSurface*> owners;
    int destroyed = 0;
};
FactoryLog* factoryLog = nullptr;

class LoggedSurface : public ScreenSurface {
public:
    explicit LoggedSurface(Window* window) : ScreenSurface(window) {}
    ~LoggedSurface() override
    {
        if (factoryLog)
            ++factoryLog->destroyed;
    }
};

std::unique_ptr<DrawSurface> LoggingFactory(::Window* pane, DrawSurface* owner)
{
    factoryLog->panes.push_back(pane);
    factoryLog->owners.push_back(owner);
    return std::make_unique<LoggedSurface>(pane);
}

TEST_F(ChildPaneSurfaceTest, ThePaneAsksTheFactoryOnceAndDeletesItsSurface)
{
    FactoryLog log;
    factoryLog = &log;
    SetPaneSurfaceFactory(&LoggingFactory);
    ScreenSurface owner(frame.get());
    {
        ChildPane pane(frame.get(), nullptr, 1, &owner);
        ASSERT_EQ(log.panes.size(), 1u);
        EXPECT_EQ(log.panes[0], &pane);
        EXPECT_EQ(log.owners[0], &owner);
        EXPECT_EQ(log.destroyed, 0);
    }
    EXPECT_EQ(log.destroyed, 1);
    factoryLog = nullptr;
}

TEST_F(ChildPaneSurfaceTest, AFontIsSetOnTheWindowTheSurfaceDrawsOn)
{
    ChildPane onScreen(frame.get());
    onScreen.ChangeFont(Font("Arial", 12));
    EXPECT_EQ(onScreen.ChildAppWindow::GetFont().Face(), "Arial");

    TestPage page(frame.get());
    ChildPane onPage(frame.get(), nullptr, 1, &page);
    onPage.ChangeFont(Font("Courier New", 12));
    EXPECT_EQ(frame->GetFont().Face(), "Courier New");
    EXPECT_EQ(onPage.ChildAppWindow::GetFont().Face(), "System");
    EXPECT_EQ(onPage.GetCurrentFont().Face(), "Courier New");
    frame->ChangeFont(nullptr);
}

}  // namespace
