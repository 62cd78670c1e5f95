// The layout editor's model on the headless screen: a frame holding a gutter pane and a cell
// pane with its scroll bars, a real edit bar, the Arial font pool of the Gantt run, the
// current report settings, page layout and trees, and the model over them. The panes paint
// the tree when exposed, or note a put-off repaint while painting is disabled.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calendar/date_time.h"
#include "draw/child_pane.h"
#include "frame/edit_bar.h"
#include "platform/classlib/app_window.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "report/report_context.h"
#include "report/report_editor_model.h"
#include "report/report_page_layout.h"
#include "report/report_settings.h"
#include "report/report_tree.h"
#include "support/headless_drawing.h"
#include "tests/gantt/gantt_run_world.h"
#include "tests/report/tree/tree_fixture.h"

namespace editortest {

class EditorFrame : public TopAppWindow {
public:
    EditorFrame() : TopAppWindow("Report Writer", nullptr, Dimension(700, 420))
    {
        ChangeBackground(Brush(Brush::White));
    }
};

// A pane of the editor: it paints with the given call, or notes the repaint it put off.
class EditorPane : public ChildPane {
public:
    explicit EditorPane(::Window* parent) : ChildPane(parent) { EnableBorder(false); }
    long Expose(const ExposeEvt&) override
    {
        ++exposes;
        if (!IsPaintEnabled()) {
            if (putOff)
                putOff();
            return 0;
        }
        if (paint)
            paint();
        return 0;
    }
    std::function<void()> paint;
    std::function<void()> putOff;
    int exposes = 0;
};

class EditorTest : public treetest::TreeTest {
protected:
    static constexpr int16_t kGutterWidth = 95;

    void SetUp() override
    {
        TreeTest::SetUp();
        testsupport::StartHeadlessDrawing();
        world_ = std::make_unique<gantttest::GanttRunWorld>();
        frame = std::make_unique<EditorFrame>();
        frame->Show();
        gutter = std::make_unique<EditorPane>(frame.get());
        cells = std::make_unique<EditorPane>(frame.get());
        CreateEditBar(frame.get(), Point(10, 10), kEditBarOkId, kEditBarCancelId, kMainEditFieldId, 20, false, 0, bar);
        SetCurrentReportSettings(&settings);
        SetCurrentPageLayout(&layout);
        SetCurrentReportTree(&body);
        SetCurrentPageHeaderTree(&header);
        SetCurrentPageFooterTree(&footer);
    }
    void TearDown() override
    {
        model.reset();
        bar = EditBar{};
        cells.reset();
        gutter.reset();
        frame.reset();
        world_.reset();
        testsupport::StopHeadlessDrawing();
        TreeTest::TearDown();
    }

    // The model of an editor of the kind, its cell pane of the given size beside the gutter.
    ReportEditorModel& MakeEditor(int16_t kind, int16_t width = 500, int16_t height = 300)
    {
        gutter->MoveChild(0, 0, kGutterWidth, height, true);
        cells->MoveChild(kGutterWidth, 0, width, height, true);
        model = std::make_unique<ReportEditorModel>(kind, *cells, *gutter, *cells, bar.Parts());
        // The gutter's rows line up with the cell pane's canvas, above its horizontal bar.
        const int16_t canvasHeight = cells->CanvasRect().Height();
        gutter->MoveChild(0, int16_t(height - canvasHeight), kGutterWidth, canvasHeight, true);
        gutter->paint = [this] { model->PaintGutter(); };
        cells->paint = [this] { model->PaintCells(); };
        gutter->putOff = cells->putOff = [this] { model->SetRepaintPending(true); };
        gutter->Show();
        cells->Show();
        model->BindAndReset();
        win::user::PumpUntilIdle();
        return *model;
    }

    // The screen pixel (0x00RRGGBB) under a canvas point of the pane.
    static uint32_t PixelAt(const ::Window& pane, int32_t x, int32_t y)
    {
        win::POINT p = pane.ToWindowPoint(Point(int16_t(x), int16_t(y)));
        win::ClientToScreen(pane.Handle(), &p);
        return win::user::CurrentScreen().PixelAt(p.x, p.y);
    }
    static uint32_t BrushPixel(const ChildPane& pane, int16_t brush)
    {
        const Color c = pane.GetBrush(brush).GetColor();
        return uint32_t(c.Red()) << 16 | uint32_t(c.Green()) << 8 | c.Blue();
    }

    static KeyEvt Key(uint16_t key, bool down = true, bool system = false)
    {
        const uint16_t message =
            system ? (down ? win::WM_SYSKEYDOWN : win::WM_SYSKEYUP) : (down ? win::WM_KEYDOWN : win::WM_KEYUP);
        return KeyEvt(Event(0, message, key, system ? 0x20000000 : 0));
    }

    ReportSettings settings;
    ReportPageLayout layout;
    ReportTree body{true, kReportBodyKind};
    ReportTree header{true, kPageHeaderKind};
    ReportTree footer{true, kPageFooterKind};
    std::unique_ptr<EditorFrame> frame;
    std::unique_ptr<EditorPane> gutter;
    std::unique_ptr<EditorPane> cells;
    EditBar bar;
    std::unique_ptr<ReportEditorModel> model;

private:
    std::unique_ptr<gantttest::GanttRunWorld> world_;
};

}  // namespace editortest
