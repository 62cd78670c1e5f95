// Editing the schedule with the mouse on the Gantt chart, driven through injected input on the
// fake clock: the drag zones of each kind of task, the progress, delay, extend and link drags
// and what their releases change, one undo step per drag under its name, the inverted feedback
// that leaves the pixels as they were, and the time scrolling while the mouse is outside.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "core/pointer_set.h"
#include "frame/services/frame_services.h"
#include "platform/kernel/clock.h"
#include "platform/user/input_injection.h"
#include "tests/gantt/gantt_chart_fixture.h"

namespace charttest {
namespace {

namespace inject = win::user::inject;

// Checks mouse editing on a live chart window by sending input through the platform's queue and
// then reading the model, the undo manager, the broadcast codes and the pixels. A test builds its
// tasks and shows the chart, picks a point from the bar geometry helpers, and sends a press, moves
// and a release, each followed by a pump so that the chart has reacted before anything is read.
// Points are in chart coordinates, where y grows upward. Preferences that shape the rows are set
// before the chart is shown. Message boxes are answered OK and their texts kept in a static list.
class EditingTest : public ChartTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it builds the model, which leaves the undo manager
        // disabled and installs a message box hook of its own. Enabling undo and replacing the
        // hook work only on top of that.
        ChartTest::SetUp();
        UndoManager::Instance()->Enable();
        previousHook_ = win::SetMessageBoxHook([](win::HWND, const char* text, const char*, win::UINT) {
            Messages().push_back(text);
            return int16_t(win::IDOK);
        });
        Messages().clear();
    }
    void TearDown() override
    {
        // Hooks are taken off in the reverse order. The model's hook goes back here, and the model
        // then restores the one before it when the base tear-down destroys it.
        win::SetMessageBoxHook(previousHook_);
        ChartTest::TearDown();
    }
    // Static because the hook lambda captures nothing and so has no fixture object to write to.
    // The list therefore outlives a test, which is why SetUp empties it.
    static std::vector<std::string>& Messages()
    {
        static std::vector<std::string> messages;
        return messages;
    }

    // Two projects' worth of tasks: A (2 days) then B (4 days) linked, and C (3 days) alone.
    void MakeTasks()
    {
        // Clearing the undo manager at the end lets a test count groups from zero, whatever
        // building, linking and scheduling may have recorded. The chart is shown after scheduling,
        // so the bars already have their dates.
        project = &NewProject();
        a = &AddTask(*project, "A", 2);
        b = &AddTask(*project, "B", 4);
        c = &AddTask(*project, "C", 3);
        Link(*a, *b);
        Schedule(*project);
        ShowChart();
        UndoManager::Instance()->Clear();
    }

    // Injected input takes screen positions, so the upward chart y is first flipped to a client
    // row and the point is then moved by the window's origin.
    win::POINT OnScreen(int32_t x, int32_t y) const
    {
        win::POINT p{int16_t(x), int16_t(ScreenRow(y))};
        win::ClientToScreen(chart->Handle(), &p);
        return p;
    }
    // The mouse is moved to the point before the button goes down, so the chart sees the pointer
    // arrive first.
    void Press(int32_t x, int32_t y)
    {
        // Well apart from the last press, so that no two make a double click.
        win::clock::AdvanceFakeClock(1000);
        const win::POINT p = OnScreen(x, y);
        inject::MoveMouse(p.x, p.y);
        inject::ButtonDown(p.x, p.y);
        Pump();
    }
    void MoveTo(int32_t x, int32_t y)
    {
        const win::POINT p = OnScreen(x, y);
        inject::MoveMouse(p.x, p.y);
        Pump();
    }
    void Release(int32_t x, int32_t y)
    {
        const win::POINT p = OnScreen(x, y);
        inject::ButtonUp(p.x, p.y);
        Pump();
    }
    // Passes through the midpoint, so the chart handles at least two moves before the release. A
    // test that then finds one broadcast or one undo group shows that the moves themselves add
    // none.
    void Drag(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        Press(x0, y0);
        MoveTo((x0 + x1) / 2, (y0 + y1) / 2);
        MoveTo(x1, y1);
        Release(x1, y1);
    }
    // Moving the clock alone runs no chart code; the pump afterwards lets a timer that has come
    // due be handled.
    static void Advance(uint32_t ms)
    {
        win::clock::AdvanceFakeClock(ms);
        Pump();
    }

    int32_t BarTop(Task& task) { return chart->TaskBarY(task.project, task); }
    // The bar hangs down from BarTop, so a quarter of its height is subtracted for the upper half
    // and three quarters for the lower. With a bar 20 high and its top at 200, the probes are at
    // 195 and 185.
    int32_t UpperHalf(Task& task) { return BarTop(task) - chart->BarHeight() / 4; }
    int32_t LowerHalf(Task& task) { return BarTop(task) - chart->BarHeight() * 3 / 4; }
    int32_t X(DateTime date) { return chart->DateToX(date); }
    // Measured from the start of the remaining work, not from schedStart, and computed afresh on
    // each call. After a drag has moved the bar, call it again instead of keeping the old value.
    int32_t MidX(Task& task) { return (X(task.remainingStart) + X(task.schedFinish)) / 2; }
    // Dates count minutes, so this is the width of a calendar day of 1440 minutes, not of a
    // working day of 480.
    int32_t DayWidth() { return X(a->schedStart + 24 * 60) - X(a->schedStart); }
    // An empty string means there is nothing to undo, so a search for a step's name then fails
    // cleanly instead of reading stale text.
    std::string UndoName()
    {
        std::string text;
        return UndoManager::Instance()->UndoMenuText(text) ? text : std::string();
    }
    // The pixels of the rows around a task's bar, across the pane.
    std::vector<uint32_t> BarPixels(Task& task)
    {
        // Starts 2 above the bar's top and ends 2 below its height, both included: a bar 10 high
        // gives 15 rows. The margin catches feedback drawn just outside the bar. Two results can
        // be compared only while the bar's row and height stay the same.
        std::vector<uint32_t> pixels;
        const int32_t top = BarTop(task) + 2;
        for (int32_t y = top; y >= top - chart->BarHeight() - 4; --y)
            for (int32_t x = 0; x < chart->CanvasRect().Width(); ++x)
                pixels.push_back(At(*chart, x, ScreenRow(y)));
        return pixels;
    }

    Project* project = nullptr;
    Task* a = nullptr;
    Task* b = nullptr;
    Task* c = nullptr;
    win::MessageBoxHook previousHook_;
};

// Each case alters B's flags directly, without rescheduling, so the bar keeps its place and only
// the zones may differ. For progress, delay and extend the test compares "is this mode" with the
// expected flag, so a false flag accepts whatever other mode the point gives. The link zone is
// expected for all the kinds.
TEST_F(EditingTest, EachKindOfTaskOffersItsZones)
{
    MakeTasks();
    struct Case {
        const char* what;
        void (*change)(Task&);
        bool progress, delay, extend;
    } cases[] = {
        {"plain", [](Task&) {}, true, true, true},
        {"started, cannot split",
         [](Task& t) {
             t.actualStart = t.schedStart;
             t.displayOptions &= uint8_t(~TaskDisplay::CanSplit);
         },
         true, false, true},
        {"started, can split", [](Task& t) { t.actualStart = t.schedStart; }, true, true, true},
        {"hammock", [](Task& t) { t.options |= TaskOption::Hammock; }, true, true, false},
        {"external", [](Task& t) { t.options |= TaskOption::External; }, false, false, false},
        {"subproject", [](Task& t) { t.options |= TaskOption::Subproject; }, false, true, false},
    };
    for (const Case& k : cases) {
        // These three fields are the ones the cases change. They are put back at the end of each
        // pass, since otherwise the hammock flag, for example, would still be set in the external
        // case.
        const DateTime savedStart = b->actualStart;
        const uint8_t savedDisplay = b->displayOptions;
        const uint8_t savedOptions = b->options;
        k.change(*b);
        chart->RePaint();
        Pump();
        const int32_t mid = MidX(*b);
        const int32_t xr = X(b->remainingStart);
        const int32_t xf = X(b->schedFinish);
        EXPECT_EQ(chart->DragModeAt(Point(int16_t(xr), int16_t(LowerHalf(*b)))) == GanttChart::kProgressDrag,
                  k.progress)
            << k.what;
        EXPECT_EQ(chart->DragModeAt(Point(int16_t(mid), int16_t(UpperHalf(*b)))), GanttChart::kLinkDrag) << k.what;
        EXPECT_EQ(chart->DragModeAt(Point(int16_t(mid), int16_t(LowerHalf(*b)))) == GanttChart::kDelayDrag, k.delay)
            << k.what;
        EXPECT_EQ(chart->DragModeAt(Point(int16_t(xf + 2), int16_t(UpperHalf(*b)))) == GanttChart::kExtendDrag,
                  k.extend)
            << k.what;
        b->actualStart = savedStart;
        b->displayOptions = savedDisplay;
        b->options = savedOptions;
    }
    // Above and beside the bars there is no zone, and the arrow pointer.
    const Point above(int16_t(MidX(*b)), int16_t(BarTop(*b) + 3));
    EXPECT_EQ(chart->DragModeAt(above), GanttChart::kNoDrag);
    EXPECT_EQ(chart->PointerIndexAt(above), kNormalPointer);
    EXPECT_NE(chart->PointerIndexAt(Point(int16_t(MidX(*b)), int16_t(LowerHalf(*b)))), kNormalPointer);
}

// A task of no duration starts and finishes at the same x, so its zones cannot fit inside the bar
// and must be laid out to the right of the finish.
TEST_F(EditingTest, ABarNarrowerThanTwiceTheToleranceStillOffersItsZonesBeyondItsFinish)
{
    project = &NewProject();
    a = &AddTask(*project, "Milestone", 0);
    Schedule(*project);
    ShowChart();
    // The tolerance is the largest of 1 pixel, a twentieth of an inch and a fifth of the bar. At
    // 96 pixels per inch with a bar 20 high it is 4, so the probes fall at 7 for link and delay,
    // 16 for extend and 24 for nothing, with progress 4 to the left.
    const int32_t h = std::max<int32_t>({1, chart->GetPixelsPerInch().X() / 20, chart->BarHeight() / 5});
    const int32_t xf = X(a->schedFinish);
    EXPECT_EQ(chart->DragModeAt(Point(int16_t(xf + 2 * h - 1), int16_t(UpperHalf(*a)))), GanttChart::kLinkDrag);
    EXPECT_EQ(chart->DragModeAt(Point(int16_t(xf + 2 * h - 1), int16_t(LowerHalf(*a)))), GanttChart::kDelayDrag);
    EXPECT_EQ(chart->DragModeAt(Point(int16_t(xf + 4 * h), int16_t(UpperHalf(*a)))), GanttChart::kExtendDrag);
    EXPECT_EQ(chart->DragModeAt(Point(int16_t(xf + 6 * h), int16_t(UpperHalf(*a)))), GanttChart::kNoDrag);
    EXPECT_EQ(chart->DragModeAt(Point(int16_t(xf - h), int16_t(LowerHalf(*a)))), GanttChart::kProgressDrag);
}

TEST_F(EditingTest, TheProgressPointDraggedPastTheFinishCompletesTheTaskAndUndoTakesItBack)
{
    MakeTasks();
    const DateTime start = b->schedStart;
    const DateTime finish = b->schedFinish;
    const DateTime completedBefore = b->completedThrough;
    const DateTime actualStartBefore = b->actualStart;
    // The release is three days beyond the finish, so the result has to be held at the finish and
    // not follow the mouse.
    Drag(X(b->remainingStart), LowerHalf(*b), X(finish) + 3 * DayWidth(), LowerHalf(*b));
    // Completion through the very end is stored as the negated finish date, so comparing with the
    // plain finish would fail.
    EXPECT_EQ(b->completedThrough, -finish);
    EXPECT_EQ(b->state & TaskState::ProgressOverride, 0);
    EXPECT_DOUBLE_EQ(b->PercentComplete(), 1.0);
    EXPECT_EQ(root->Count(change_codes::kTaskDataChanged), 1);
    // The menu text is searched and not compared whole, so words around the step's name do not
    // matter.
    EXPECT_NE(UndoName().find("Modify % Complete"), std::string::npos) << UndoName();
    EXPECT_FALSE(project->IsSaved());
    EXPECT_EQ(UndoManager::Instance()->GroupCount(), 1);

    UndoManager::Instance()->Undo();
    // The project is marked and scheduled again, so the dates compared below are freshly computed
    // from the fields that undo put back.
    project->MarkNeedsSchedule(true);
    project->Schedule();
    EXPECT_EQ(b->completedThrough, completedBefore);
    EXPECT_EQ(b->actualStart, actualStartBefore);
    EXPECT_DOUBLE_EQ(b->PercentComplete(), 0.0);
    EXPECT_EQ(b->schedStart, start);
    EXPECT_EQ(b->schedFinish, finish);
}

TEST_F(EditingTest, TheMainFramesHelpIsOffFromThePressToTheRelease)
{
    // Static so that the captureless lambda can reach it, and cleared because it would otherwise
    // keep the switches of an earlier run in the same process.
    static std::vector<bool> switches;
    switches.clear();
    GetFrameServices().enableMainFrameHelp = [](bool on) { switches.push_back(on); };
    MakeTasks();
    Press(X(b->remainingStart), LowerHalf(*b));
    EXPECT_EQ(switches, std::vector<bool>{false});
    Release(X(b->schedFinish), LowerHalf(*b));
    EXPECT_EQ(switches, (std::vector<bool>{false, true}));
    // The services are global, so the default is copied back from a fresh FrameServices. The
    // checks above are EXPECTs, which do not leave the test early and so cannot skip this line.
    GetFrameServices().enableMainFrameHelp = FrameServices{}.enableMainFrameHelp;
}

TEST_F(EditingTest, TheProgressPointDraggedBeforeTheStartKeepsTheStart)
{
    MakeTasks();
    const DateTime start = b->schedStart;
    Drag(X(b->remainingStart), LowerHalf(*b), X(start) - DayWidth(), LowerHalf(*b));
    // A negative actualStart means the task has not started, so the drag to the left must not have
    // recorded a start.
    EXPECT_LT(b->actualStart, 0);
    EXPECT_EQ(b->schedStart, start);
    EXPECT_EQ(b->state & TaskState::ProgressOverride, 0);
    // Nothing changed: no undo step was used up.
    EXPECT_EQ(UndoManager::Instance()->GroupCount(), 0);
}

TEST_F(EditingTest, ADelayDragMovesTheRemainingWorkAndOneUndoTakesItBack)
{
    MakeTasks();
    const DateTime start = b->schedStart;
    const int32_t mid = MidX(*b);
    // The pointer travels two calendar days, but the checks ask just for a later start, because
    // the delay is counted through the calendar and need not match that distance.
    Drag(mid, LowerHalf(*b), mid + 2 * DayWidth(), LowerHalf(*b));
    EXPECT_GT(b->delay, 0);
    EXPECT_GT(b->schedStart, start);
    EXPECT_NE(UndoName().find("Modify Delay"), std::string::npos) << UndoName();
    EXPECT_EQ(UndoManager::Instance()->GroupCount(), 1);
    UndoManager::Instance()->Undo();
    project->MarkNeedsSchedule(true);
    project->Schedule();
    EXPECT_EQ(b->delay, 0);
    // The dates printed here go into the start, so a failure shows which of them undo or
    // scheduling left different.
    EXPECT_EQ(b->schedStart, start) << b->linkStart << " " << b->resumeDate << " " << b->remainingStart << " "
                                    << b->dependencyDate << " " << a->schedFinish;
}

TEST_F(EditingTest, ADelayReleasedAtOrBeforeTheUndelayedStartRemovesTheDelay)
{
    MakeTasks();
    // (The undelayed task starts in the working minute after the date its link allows.)
    const DateTime undelayed = b->schedStart;
    const int32_t mid = MidX(*b);
    Drag(mid, LowerHalf(*b), mid + 2 * DayWidth(), LowerHalf(*b));
    ASSERT_GT(b->delay, 0);
    chart->RePaint();
    Pump();
    // The first pass drags back by the two days that were added, and the second goes three days
    // further, five in all. Both must end with no delay at all, not a negative one.
    for (const int32_t past : {0, 3 * DayWidth()}) {
        const int32_t from = MidX(*b);
        Drag(from, LowerHalf(*b), from - 2 * DayWidth() - past, LowerHalf(*b));
        EXPECT_EQ(b->delay, 0) << past;
        EXPECT_EQ(b->schedStart, undelayed) << past;
        // Delays the task again, so that the next pass also starts from a delayed bar.
        Drag(MidX(*b), LowerHalf(*b), MidX(*b) + 2 * DayWidth(), LowerHalf(*b));
        ASSERT_GT(b->delay, 0);
    }
}

TEST_F(EditingTest, AnExtendDragMovesTheFinish)
{
    MakeTasks();
    const int32_t before = b->Duration();
    const DateTime start = b->schedStart;
    const DateTime finish = b->schedFinish;
    const int32_t xf = X(b->schedFinish);
    // The press is 2 pixels right of the finish, inside the extend zone. The same 2 pixels are
    // added to the target, so the pointer moves exactly two day widths.
    Drag(xf + 2, UpperHalf(*b), xf + 2 * DayWidth() + 2, UpperHalf(*b));
    EXPECT_GT(b->Duration(), before);
    EXPECT_NE(UndoName().find("Extend Task"), std::string::npos) << UndoName();
    UndoManager::Instance()->Undo();
    project->Schedule();
    EXPECT_EQ(b->Duration(), before);
    EXPECT_EQ(b->schedStart, start);
    EXPECT_EQ(b->schedFinish, finish);
}

TEST_F(EditingTest, ALinkDragAddsAFinishToStartLinkInTheWayThePreferenceSays)
{
    // LinkFrom is asked of the successor and takes the predecessor. With the preference at 1,
    // dragging from A to C makes A the predecessor; at 0 the same drag makes C the predecessor.
    struct Case {
        uint8_t tailToHead;
        bool cIsPredecessor;
    } cases[] = {{1, false}, {0, true}};
    MakeTasks();
    for (const Case& k : cases) {
        // Changed while the chart is already showing, so the chart must look at the preference
        // when the link is dropped and not keep a copy from its construction.
        prefs.linkTailToHead = k.tailToHead;
        root->codes.clear();
        Messages().clear();
        Drag(MidX(*a), UpperHalf(*a), MidX(*c), UpperHalf(*c));
        EXPECT_TRUE(Messages().empty());
        if (k.cIsPredecessor) {
            EXPECT_NE(a->LinkFrom(*c), nullptr);
            EXPECT_EQ(c->LinkFrom(*a), nullptr);
        } else {
            EXPECT_NE(c->LinkFrom(*a), nullptr);
            EXPECT_EQ(a->LinkFrom(*c), nullptr);
        }
        EXPECT_EQ(root->Count(change_codes::kLinksChanged), 1);
        EXPECT_NE(UndoName().find("Link Tasks"), std::string::npos) << UndoName();
        // The link must be gone before the next pass, because adding C to A while A to C still
        // stood would close a circle and be refused.
        UndoManager::Instance()->Undo();
        chart->RePaint();
        Pump();
        EXPECT_EQ(a->LinkFrom(*c), nullptr);
        EXPECT_EQ(c->LinkFrom(*a), nullptr);
        EXPECT_EQ(UndoManager::Instance()->GroupCount(), 0);
    }
}

// Each drop runs straight up or down from the grabbed bar, so the row alone decides the outcome.
// The expected texts suit links that run from the grabbed task to the one dropped on: A on B
// repeats the existing link, and B on A would close a circle.
TEST_F(EditingTest, ARefusedOrEmptyLinkDropChangesNothingAndLeavesNoUndoStep)
{
    prefs.allProjects = 1;
    MakeTasks();
    Project& other = NewProject();
    Task& d = AddTask(other, "D", 2);
    Schedule(other);
    // The second project was added after the chart was shown, so the rows are counted again to
    // bring D in.
    chart->Recount();
    Pump();
    struct Case {
        const char* what;
        Task* from;
        int32_t toY;
        const char* message;
    } cases[] = {
        {"on itself", b, 0, nullptr},
        {"below the last row", b, -1, nullptr},
        {"an existing link", a, 1, "This link already exists."},
        {"a circle", b, 2, "Linking these tasks would create a circular link."},
        {"another project", a, 3, "You cannot link Tasks from different Projects."},
    };
    for (const Case& k : cases) {
        Messages().clear();
        root->codes.clear();
        // The codes 0 and 1 both aim at B's row and differ in the bar grabbed, B itself or A. The
        // value -1 aims just above the bottom edge of the content, under the last row.
        const int32_t y = k.toY == 0   ? UpperHalf(*b)
                          : k.toY == 1 ? UpperHalf(*b)
                          : k.toY == 2 ? UpperHalf(*a)
                          : k.toY == 3 ? UpperHalf(d)
                                       : chart->Content().Bottom() + 2;
        Drag(MidX(*k.from), UpperHalf(*k.from), MidX(*k.from), y);
        EXPECT_EQ(root->Count(change_codes::kLinksChanged), 0) << k.what;
        EXPECT_EQ(UndoManager::Instance()->GroupCount(), 0) << k.what;
        EXPECT_EQ(Messages().size(), k.message ? 1u : 0u) << k.what;
        // The size check above does not stop the test, so the list is tested again before its
        // first entry is read.
        if (k.message && !Messages().empty()) {
            EXPECT_EQ(Messages()[0], k.message) << k.what;
        }
    }
    EXPECT_EQ(b->predecessors.Count(), 1);
}

TEST_F(EditingTest, ALinkDroppedOnAnOverviewRowDoesNothing)
{
    prefs.overviewLines = 1;
    MakeTasks();
    chart->Recount();
    Pump();
    // These asserts prove that the drop point really lies on an overview row. Without them the
    // test could pass by dropping on empty space.
    ASSERT_TRUE(chart->RowAt(0).IsOverview());
    const int32_t overviewY = chart->RowY(0, true) - chart->BarHeight() / 2;
    ASSERT_EQ(chart->RowAtY(overviewY).index, 0);
    Messages().clear();
    root->codes.clear();
    const int32_t predecessorsBefore = c->predecessors.Count();
    Drag(MidX(*c), UpperHalf(*c), MidX(*c), overviewY);
    EXPECT_EQ(root->Count(change_codes::kLinksChanged), 0);
    EXPECT_EQ(UndoManager::Instance()->GroupCount(), 0);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(c->predecessors.Count(), predecessorsBefore);
}

TEST_F(EditingTest, TheFeedbackDrawnAndErasedLeavesThePixelsAsTheyWere)
{
    MakeTasks();
    const std::vector<uint32_t> plain = BarPixels(*b);
    const int32_t xf = X(b->schedFinish);
    Press(xf + 2, UpperHalf(*b));
    ASSERT_EQ(chart->DragMode(), GanttChart::kExtendDrag);
    EXPECT_TRUE(chart->FeedbackShown());
    const std::vector<uint32_t> pressed = BarPixels(*b);
    // The feedback appears with the press, before any move, so the pressed picture must already
    // differ from the plain one.
    EXPECT_NE(pressed, plain);
    KeepPicture("gantt_extend_feedback.png");
    MoveTo(xf + 3 * DayWidth(), UpperHalf(*b));
    EXPECT_NE(BarPixels(*b), pressed);
    // Returning to the press point must give the pressed picture again, which holds only if each
    // earlier position was fully erased. Releasing there leaves the finish unchanged, so the last
    // comparison with the plain picture is fair.
    MoveTo(xf + 2, UpperHalf(*b));
    EXPECT_EQ(BarPixels(*b), pressed);
    Release(xf + 2, UpperHalf(*b));
    EXPECT_FALSE(chart->FeedbackShown());
    EXPECT_EQ(BarPixels(*b), plain);
}

TEST_F(EditingTest, KeysAreIgnoredWhileDragging)
{
    MakeTasks();
    Press(MidX(*b), UpperHalf(*b));
    ASSERT_EQ(chart->DragMode(), GanttChart::kLinkDrag);
    inject::PressKey(win::VK_DOWN, 0);
    Pump();
    EXPECT_TRUE(sheet.keys.empty());
    // Released on the task it began on, so the drag ends without making a link.
    Release(MidX(*b), UpperHalf(*b));
}

TEST_F(EditingTest, OutsideTheChartTheTimeScrollsEvery250MsUntilTheMouseReturns)
{
    MakeTasks();
    const int32_t xf = X(b->schedFinish);
    Press(xf + 2, UpperHalf(*b));
    ASSERT_EQ(chart->DragMode(), GanttChart::kExtendDrag);
    ASSERT_NE(chart->DragTimerSlot(), 0);
    const DateTime first = settings->firstVisibleDate;
    // Leaving the chart scrolls once at the move itself, before any timer tick, so the later dates
    // are compared with the one read after this move.
    MoveTo(chart->Content().Right() + 20, UpperHalf(*b));
    const DateTime afterMove = settings->firstVisibleDate;
    EXPECT_GT(afterMove, first);
    // The pair 249 and 1 pins the period: nothing may happen at 249 ms, and the scroll must come
    // at 250.
    Advance(249);
    EXPECT_EQ(settings->firstVisibleDate, afterMove);
    Advance(1);
    const DateTime afterTick = settings->firstVisibleDate;
    EXPECT_GT(afterTick, afterMove);
    Advance(250);
    EXPECT_GT(settings->firstVisibleDate, afterTick);
    MoveTo(chart->Content().Right() - 20, UpperHalf(*b));
    // Read after the move back inside, so that only scrolling by the timer is caught. The 500 ms
    // that follow cover two periods.
    const DateTime back = settings->firstVisibleDate;
    Advance(500);
    EXPECT_EQ(settings->firstVisibleDate, back);
    Release(chart->Content().Right() - 20, UpperHalf(*b));
    EXPECT_EQ(chart->DragTimerSlot(), 0);
    EXPECT_EQ(chart->DragMode(), GanttChart::kNoDrag);
}

TEST_F(EditingTest, ALinkDragBelowTheChartScrollsTheRowsEvery250Ms)
{
    project = &NewProject();
    std::vector<Task*> tasks;
    // Forty rows are far more than the 300 pixel host can show, so there is room to scroll down.
    for (int i = 0; i < 40; ++i)
        tasks.push_back(&AddTask(*project, ("T" + std::to_string(i)).c_str(), 1));
    Schedule(*project);
    ShowChart();
    Task& first = *tasks[0];
    Press(MidX(first), UpperHalf(first));
    ASSERT_EQ(chart->DragMode(), GanttChart::kLinkDrag);
    // Since y grows upward, subtracting from the bottom puts the mouse below the chart. The move
    // scrolls one row at once, and the two ticks bring the top row to 2 and then 3.
    MoveTo(MidX(first), chart->Content().Bottom() - 10);
    const int32_t afterMove = chart->TopRow();
    EXPECT_EQ(afterMove, 1);
    Advance(250);
    EXPECT_EQ(chart->TopRow(), afterMove + 1);
    Advance(250);
    EXPECT_EQ(chart->TopRow(), afterMove + 2);
    // Back inside: the rows stay.
    MoveTo(MidX(first), chart->Content().Bottom() + 20);
    const int32_t inside = chart->TopRow();
    Advance(500);
    EXPECT_EQ(chart->TopRow(), inside);
    // Dropped on a row the scrolling brought in: the link is made to that task.
    const GanttRowHit hit = chart->RowAtY(chart->Content().Bottom() + 20);
    // Stops the test if the row holds no task, because the task pointer is dereferenced below. The
    // hit is taken before the release, while the rows are still where the drop will find them.
    ASSERT_TRUE(hit.row.IsTask());
    Release(MidX(first), chart->Content().Bottom() + 20);
    EXPECT_NE(hit.row.task->LinkFrom(first), nullptr);
}

}  // namespace
}  // namespace charttest
