/*
 * Draws rows of sunken text panes along a window and keeps their texts in step with the program's
 * state. The shared base stores the pane rectangles and texts and paints them; each derived line
 * works out its texts in PaneText and hands them to SetPaneText, which repaints one pane. The main
 * line is driven by change records, and its spin arrows and double clicks act back on the active
 * project, task and resource, announcing each step with a broadcast. The preview's line reads the
 * page state afresh at every refresh. Panes need a layout before they can be seen, so both
 * constructors end with one.
 */
#include "frame/status_line.h"

#include <algorithm>

#include "core/change_codes.h"
#include "core/focus_stack.h"
#include "core/res_message.h"
#include "core/string.h"
#include "core/window_wrappers.h"
#include "draw/brush_table.h"
#include "draw/frames_3d.h"
#include "filters/services/filter_services.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "frame/view_types.h"
#include "model/project.h"
#include "model/project_list.h"
#include "model/task.h"
#include "model/task_commands.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "resource/resource.h"
#include "resource/resource_table.h"

namespace {

namespace codes = change_codes;

// The texts of the panes.
constexpr uint16_t kProjectLabel = 7550;  // " P: "
constexpr uint16_t kNone = 7551;          // "<none>"
constexpr uint16_t kTaskLabel = 6674;
constexpr uint16_t kResourceLabel = 6675;
constexpr uint16_t kTaskFilterText = 6676;
constexpr uint16_t kResourceFilterText = 6677;
constexpr uint16_t kOverstrikeText = 6678;
constexpr uint16_t kInsertText = 6683;
constexpr uint16_t kHorizontalPages = 6679;
constexpr uint16_t kVerticalPages = 6680;
constexpr uint16_t kTotalPages = 6681;
constexpr uint16_t kCurrentPage = 6682;
constexpr uint16_t kHorizontalPage = 6686;
constexpr uint16_t kVerticalPage = 6687;
constexpr uint16_t kOf = 6001;

// One weight for each pane, in pane order. The main line shares out its free width by these, so a
// pane of weight 15 gets three times the width of one of weight 5; the preview's line takes them
// as multiples of the width of "M".
constexpr int16_t kMainWeights[] = {15, 15, 15, 5, 5, 5};
constexpr int16_t kPreviewWeights[] = {25, 25, 25};
constexpr uint16_t kFirstSpinId = 470;
constexpr int16_t kBackgroundBrush = 9;

int16_t ScreenWidth() { return int16_t(win::GetSystemMetrics(win::SM_CXSCREEN)); }

ProjectList* Projects() { return OpenProjects(); }

Project* ActiveProject()
{
    ProjectList* projects = Projects();
    return projects ? projects->active : nullptr;
}

int16_t CurrentViewType()
{
    const MainFrame* frame = MainFrame::Current();
    return frame ? frame->CurrentViewType() : view_types::None;
}

// Whether a filter other than the first of its list (the built-in default) is in force.
bool FilterInForce(FilterList* (*list)(), Filter* (*current)())
{
    const FilterServices& filters = GetFilterServices();
    FilterList* filterList = list();
    Filter* inForce = current();
    if (!filterList || !inForce || filters.count(filterList) == 0)
        return false;
    return inForce != filters.byNumber(filterList, filters.numberAt(filterList, 0));
}

bool ShowsTaskFilter(int16_t view)
{
    return view == view_types::NetworkDiagram || view == view_types::GanttChart || view == view_types::OutlineTree ||
           view == view_types::DistributionSpreadsheet || view == view_types::ReportWriter;
}

bool ShowsResourceFilter(int16_t view)
{
    return view == view_types::GanttChart || view == view_types::DistributionSpreadsheet ||
           view == view_types::ReportWriter;
}

std::string Numbered(uint16_t label, int32_t number, const char* name)
{
    return LoadResText(label) + std::to_string(number) + " " + (name ? name : "");
}

// The next or previous resource of the table's current order, round from the end.
Resource* SteppedResource(const ResourceTable& table, const Resource* from, bool forward)
{
    const int32_t rows = table.RowCount(true, true);
    const int32_t row = table.RowOf(from, true, true);
    if (rows <= 0 || row < 0)
        return nullptr;
    return table.NthInCurrentOrder(forward ? (row + 1) % rows : (row + rows - 1) % rows, true, true);
}

}  // namespace

// ---- The base ----

StatusBarBase::StatusBarBase(::Window* parent, ChangeNode* parentNode, uint16_t id, int16_t paneCount)
    : ChildPane(parent, parentNode, id), count_(std::clamp<int16_t>(paneCount, 0, kMaxPanes))
{
    ChangeFont(Font::Borrowed(win::HFONT(win::GetStockObject(win::ANSI_VAR_FONT))));
    const Brush* background = ::GetBrush(kBackgroundBrush, false);
    ChangeBackground(background ? *background : Brush(Color(192, 192, 192)));
}

// The default has no text of its own; false tells the caller that there is nothing new to show.
bool StatusBarBase::PaneText(int16_t, std::string&) { return false; }

int16_t StatusBarBase::Margin() const { return ScreenWidth() <= 640 ? 1 : 2; }

// Lays the panes from left to right in widths of "M", whatever the window's width. With a letter 8
// wide and a margin of 2, weight 25 gives 200, and the next pane starts at 2 + 200 + 4 + 8 = 214.
// weights must hold an entry for each pane.
void StatusBarBase::LayoutPanes(const int16_t* weights)
{
    const int16_t margin = Margin();
    const int16_t letter = TextSize("M").Width();
    const Rectangle all = CanvasRect();
    const int16_t height = int16_t(std::max(0, all.Height() - 4));
    int16_t x = margin;
    for (int16_t pane = 0; pane < count_; ++pane) {
        const int16_t width = int16_t(weights[pane] * letter);
        SetPaneRect(pane, Rectangle(x, 2, width, height));
        x = int16_t(x + width + 2 * margin + letter);
    }
}

// Text beyond kPaneTextChars is cut off, and a pane number out of range is ignored. The area
// repainted leaves out the margin, so the sunken frame around the pane is not redrawn for a change
// of text.
void StatusBarBase::SetPaneText(int16_t pane, const std::string& text)
{
    if (pane < 0 || pane >= count_)
        return;
    std::string& shown = texts_[std::size_t(pane)];
    shown = text.size() > kPaneTextChars ? text.substr(0, kPaneTextChars) : text;
    const Rectangle& r = rects_[std::size_t(pane)];
    const int16_t m = Margin();
    RePaintRect(Rectangle(int16_t(r.Left() + m), int16_t(r.Bottom() + m), int16_t(r.Width() - 2 * m),
                          int16_t(r.Height() - 2 * m)));
}

// Answers -1 for a point between or outside the panes, which the double click then ignores.
int16_t StatusBarBase::PaneAt(Point where) const
{
    for (int16_t pane = 0; pane < count_; ++pane)
        if (rects_[std::size_t(pane)].PtInRect(where))
            return pane;
    return -1;
}

long StatusBarBase::Expose(const ExposeEvt&)
{
    const Rectangle all = CanvasRect();
    // The canvas counts upward from its bottom edge, so the top left corner has the greatest y,
    // and a rectangle is built from its left and bottom.
    DrawRaisedFrame(*this, Point(0, int16_t(all.Height() - 1)), Point(int16_t(all.Width() - 1), 0));
    const int16_t m = Margin();
    for (int16_t pane = 0; pane < count_; ++pane) {
        const Rectangle& r = rects_[std::size_t(pane)];
        if (r.IsEmpty())
            continue;
        DrawSunkenFrame(*this, Point(r.Left(), int16_t(r.Top() - 1)), Point(int16_t(r.Right() - 1), r.Bottom()), m);
        const std::string& text = texts_[std::size_t(pane)];
        if (text.empty())
            continue;
        // The text is kept inside the pane less its margin.
        const win::HDC dc = CurrentDC();
        // The clip is saved for each pane since IntersectClipRect can only narrow it: without the
        // restore below, the first pane's clip would hide the text of all the later ones.
        const int16_t saved = dc ? win::SaveDC(dc) : int16_t(0);
        const Rectangle inner(int16_t(r.Left() + m), int16_t(r.Bottom() + m), int16_t(r.Width() - 2 * m),
                              int16_t(r.Height() - 2 * m));
        if (dc) {
            const win::RECT clip = ToWindowRect(inner);
            win::IntersectClipRect(dc, int16_t(clip.left), int16_t(clip.top), int16_t(clip.right),
                                   int16_t(clip.bottom));
        }
        // Centres the text in the height left: 16 for the pane and 13 for the text raise it by 1.
        // Text taller than the pane starts at its bottom edge, and the clip cuts the top.
        const int16_t textHeight = TextSize(text.c_str()).Height();
        TextPrint(text.c_str(), Point(int16_t(inner.Left() + 1),
                                      int16_t(inner.Bottom() + std::max(0, (inner.Height() - textHeight) / 2))));
        if (dc)
            win::RestoreDC(dc, saved);
    }
    return 0;
}

// ---- The main status line ----

StatusLine::StatusLine(::Window* parent, ChangeNode* parentNode) : StatusBarBase(parent, parentNode, kId, 6)
{
    // A spin control's index is also its pane's number: LayoutPanes puts it just after that pane,
    // and HorizScroll passes the index to Step. They must exist before the layout below, which
    // moves their windows.
    for (std::size_t i = 0; i < spins_.size(); ++i) {
        spins_[i] = std::make_unique<ScrollBar>(this, uint16_t(kFirstSpinId + i), Rectangle(0, 0, 1, 1), false);
        // Only the arrows act: the thumb stands in the middle of a range of three.
        spins_[i]->SetRange(0, 2);
        spins_[i]->SetPosition(1);
    }
    LayoutPanes(kMainWeights);
}

// Fits the panes, the three spin controls and the gaps to the canvas width. With a width of 1000,
// arrows 16 wide and a left edge of 4, a spin takes 35 and a gap 20; 1000 - 4 - 105 - 100 = 791 is
// left for a weight sum of 60, about 13.18 a unit, so weight 15 gives 197 and weight 5 gives 65.
void StatusLine::LayoutPanes(const int16_t* weights)
{
    const Rectangle all = CanvasRect();
    const int16_t barHeight = int16_t(win::GetSystemMetrics(win::SM_CYHSCROLL));
    const int16_t arrow = int16_t(win::GetSystemMetrics(win::SM_CXVSCROLL));
    // No taller than a scroll bar, so that panes and spin controls line up: a canvas 24 high with
    // bars of 16 gives 16, raised by 4 to stand in the middle.
    const int16_t height = int16_t(std::clamp(all.Height() - 4, 0, int(barHeight)));
    const int16_t gap = int16_t(all.Width() / 50);
    const int16_t spin = int16_t(2 * arrow + 3);
    const int16_t left = ScreenWidth() < 800 ? 3 : 4;
    int32_t weightSum = 0;
    for (int16_t pane = 0; pane < PaneCount(); ++pane)
        weightSum += weights[pane];
    const double unit =
        weightSum > 0 ? double(all.Width() - left - 3 * spin - gap * (PaneCount() - 1)) / double(weightSum) : 0.0;
    const int16_t bottom = int16_t(std::max(0, (all.Height() - height) / 2));
    double x = left;
    for (int16_t pane = 0; pane < PaneCount(); ++pane) {
        // On a very narrow window the unit turns negative; the pane then gets no width, and Expose
        // passes over it.
        const int16_t width = int16_t(std::max(0.0, weights[pane] * unit));
        SetPaneRect(pane, Rectangle(int16_t(x), bottom, width, height));
        x += width;
        if (pane < 3) {
            // MoveWindow needs window coordinates, which run downward, so the canvas rectangle is
            // converted first.
            win::RECT r = ToWindowRect(Rectangle(int16_t(x + 2), bottom, int16_t(2 * arrow + 2), height));
            win::MoveWindow(spins_[std::size_t(pane)]->Handle(), int16_t(r.left), int16_t(r.top),
                            int16_t(r.right - r.left), int16_t(r.bottom - r.top), true);
            x += spin;
        }
        if (pane < 5)
            x += gap;
    }
}

// Composes the text of a pane and answers whether it should be shown again. The project, task and
// resource panes are compared with what they last held and answer false when nothing changed; the
// other three answer true each time. text is filled in for all six panes even when the answer is
// false, which RefreshAll relies on.
bool StatusLine::PaneText(int16_t pane, std::string& text)
{
    const std::string none = LoadResText(kNone);
    switch (pane) {
    case kProjectPane: {
        Project* project = ActiveProject();
        // Positions count from 0 and are shown from 1, so the first project is numbered 1.
        text = project ? Numbered(kProjectLabel, Projects()->Position(project) + 1, project->projectName.Text())
                       : LoadResText(kProjectLabel) + none;
        break;
    }
    case kTaskPane: {
        Project* project = ActiveProject();
        Task* task = project ? project->activeTask : nullptr;
        text = task ? Numbered(kTaskLabel, task->taskNumber, task->taskName.Text()) : LoadResText(kTaskLabel) + none;
        break;
    }
    case kResourcePane: {
        const ResourceTable* table = ResourceTable::Global();
        const Resource* resource = table ? table->CurrentResource() : nullptr;
        text = resource ? Numbered(kResourceLabel, resource->number, resource->name.Text())
                        : LoadResText(kResourceLabel) + none;
        break;
    }
    case kTaskFilterPane: {
        const FilterServices& filters = GetFilterServices();
        // The view is asked as well as the filter: in a view that does not use the filter the pane
        // goes blank, even while the filter stays in force.
        const bool shown =
            ShowsTaskFilter(CurrentViewType()) && FilterInForce(filters.taskFilters, filters.currentTaskFilter);
        text = shown ? LoadResText(kTaskFilterText) : std::string();
        return true;
    }
    case kResourceFilterPane: {
        const FilterServices& filters = GetFilterServices();
        const bool shown = ShowsResourceFilter(CurrentViewType()) &&
                           FilterInForce(filters.resourceFilters, filters.currentResourceFilter);
        text = shown ? LoadResText(kResourceFilterText) : std::string();
        return true;
    }
    case kEditModePane:
        text = editMode_;
        return true;
    default:
        return false;
    }
    // Reached by the first three panes. The full text is kept here, before SetPaneText cuts it to
    // length.
    std::string& last = lastShown_[std::size_t(pane)];
    if (text == last)
        return false;
    last = text;
    return true;
}

// For a change that touches one pane; an unchanged project, task or resource text causes no
// repaint, which keeps frequent change records from making the line flicker.
void StatusLine::Refresh(int16_t pane)
{
    std::string text;
    if (PaneText(pane, text))
        SetPaneText(pane, text);
}

// Sets each pane whatever PaneText answers, so the line is repainted even where the texts are the
// same as before.
void StatusLine::RefreshAll()
{
    for (int16_t pane = 0; pane < PaneCount(); ++pane) {
        std::string text;
        (void)PaneText(pane, text);
        SetPaneText(pane, text);
    }
}

void StatusLine::Notify(const ChangeRecord& record)
{
    switch (record.code) {
    case codes::kAllDataChanged:
    case codes::kCurrentResourceChanged:
    case codes::kResourcesInserted:
    case codes::kResourceDataChanged:
    case codes::kResourcesDeleted:
    case codes::kResourceNumbersChanged:
        Refresh(kResourcePane);
        break;
    case codes::kActiveProjectChanged:
    case codes::kProjectAdded:
    case codes::kProjectListChanged:
    case codes::kProjectClosed:
    case 97:
        // The task pane shows the active task of the active project, so a change of project
        // reaches further than its own pane.
        RefreshAll();
        break;
    case codes::kCurrentTaskChanged:
    case codes::kTaskRowsPasted:
    case codes::kTaskDataChanged:
    case codes::kTasksInserted:
    case codes::kTaskNumbersChanged:
        Refresh(kTaskPane);
        break;
    case codes::kResourceFilterChanged:
        Refresh(kResourceFilterPane);
        break;
    case codes::kTaskFilterChanged:
        Refresh(kTaskFilterPane);
        break;
    case codes::kInsertMode:
        // PaneText reads the mode from editMode_, so it has to be set before the refresh. It stays
        // until the other mode is reported or the focus leaves the field, which blanks the pane.
        editMode_ = LoadResText(kInsertText);
        Refresh(kEditModePane);
        break;
    case codes::kOverstrikeMode:
        editMode_ = LoadResText(kOverstrikeText);
        Refresh(kEditModePane);
        break;
    case codes::kFieldFocusLeft:
        editMode_.clear();
        Refresh(kEditModePane);
        break;
    default:
        break;
    }
}

// Opens the choice that belongs to the pane under the mouse, as long as there is something to
// choose from: an open project, a first sheet in the active project, or at least one resource.
long StatusLine::MouseButtonDblClk(const MouseEvt& event)
{
    MainFrame* frame = MainFrame::Current();
    if (!frame)
        return 0;
    const int16_t view = frame->CurrentViewType();
    const ProjectList* projects = Projects();
    const Project* project = ActiveProject();
    const ResourceTable* table = ResourceTable::Global();
    switch (PaneAt(event.Where())) {
    case kProjectPane:
        if (projects && projects->first)
            frame->RunMenuItem(menu_items::SetActiveProject);
        break;
    case kTaskPane:
        if (project && project->firstSheet)
            frame->RunMenuItem(menu_items::SetActiveTask);
        break;
    case kResourcePane:
        if (table && table->ResourceCount() > 0)
            frame->RunMenuItem(menu_items::SetActiveResource);
        break;
    case kTaskFilterPane:
        // The graphs view is let through here although its filter pane stays blank, so the filters
        // can be reached from it too.
        if (ShowsTaskFilter(view) || view == view_types::Graphs)
            frame->ExecuteCommand(buttons::TaskFilters);
        break;
    case kResourceFilterPane:
        if (ShowsResourceFilter(view) || view == view_types::Graphs)
            frame->ExecuteCommand(buttons::ResourceFilters);
        break;
    default:
        break;
    }
    return 0;
}

long StatusLine::ReSize(const ReSizeEvt&)
{
    // The panes follow the frame's width; the spin controls are shown again so that they repaint.
    LayoutPanes(kMainWeights);
    for (auto& spin : spins_) {
        spin->Hide();
        spin->Show();
    }
    return 0;
}

long StatusLine::HorizScroll(const ScrollEvt& event)
{
    // Thumb and page movements are ignored, and the position is never changed here, so the thumb
    // stays in the middle with room for both arrows.
    if (!event.isLineUp() && !event.isLineDown())
        return 0;
    for (std::size_t i = 0; i < spins_.size(); ++i)
        if (spins_[i]->Handle() == event.GetScrollBar()) {
            // The focus is taken and given back before the step, so a field being edited loses it
            // while the old project, task or resource is still the current one.
            SetFocus();
            FocusStack::RestoreFocus();
            Step(int16_t(i), event.isLineDown());
            break;
        }
    return 0;
}

// Moves the active project, task or resource one place on or back and broadcasts the change. The
// panes are not refreshed here: that is left to Notify, when the change record arrives.
void StatusLine::Step(int16_t pane, bool forward)
{
    ProjectList* projects = Projects();
    switch (pane) {
    case kProjectPane: {
        Project* active = ActiveProject();
        if (!active)
            return;
        const int32_t count = projects->Count();
        const int32_t at = projects->Position(active);
        Project* next = projects->At(forward ? (at + 1) % count : (at + count - 1) % count);
        // With a single project open the step comes round to the same one, and nothing is
        // broadcast.
        if (next && next != active) {
            projects->active = next;
            BroadcastChange(this, codes::kActiveProjectChanged);
        }
        return;
    }
    case kTaskPane:
        if (projects && (forward ? projects->SelectNextTask() : projects->SelectPreviousTask()))
            BroadcastChange(this, codes::kCurrentTaskChanged);
        return;
    default: {
        ResourceTable* table = ResourceTable::Global();
        Resource* current = table ? table->CurrentResource() : nullptr;
        if (!current)
            return;
        table->SetCurrentResource(SteppedResource(*table, current, forward));
        BroadcastChange(this, codes::kCurrentResourceChanged);
        return;
    }
    }
}

// Does nothing while there is no main frame or it has no status line, so it can be called at any
// time in the run.
void RefreshMainStatusLine()
{
    if (MainFrame* frame = MainFrame::Current())
        if (StatusLine* line = frame->StatusLine())
            line->RefreshAll();
}

// ---- The preview's status line ----

PreviewStatusLine::PreviewStatusLine(::Window* parent, ChangeNode* parentNode, uint16_t id,
                                     const PreviewPageSource& preview)
    : StatusBarBase(parent, parentNode, id, 3), preview_(preview)
{
    LayoutPanes(kPreviewWeights);
}

bool PreviewStatusLine::PaneText(int16_t pane, std::string& text)
{
    const PreviewPageState state = preview_.PageState();
    const std::string of = LoadResText(kOf);
    // At least 1, since it divides below; the count shown in the text is still the one in the page
    // state.
    const int16_t columns = state.columns > 0 ? state.columns : int16_t(1);
    // Pages count from 1 and run along a row before the next begins. Page 6 with 4 columns has
    // index 5, so it is at column 5 % 4 + 1 = 2 and row 5 / 4 + 1 = 2. A current page of 0 is
    // placed like page 1.
    const int32_t index = std::max<int32_t>(0, state.current - 1);
    const bool all = state.mode == PreviewPageState::kAllPages;
    switch (pane) {
    case 0:
        text = all ? LoadResText(kTotalPages) + std::to_string(state.total)
                   : LoadResText(kCurrentPage) + std::to_string(state.current) + of + std::to_string(state.total);
        return true;
    case 1:
        text = all ? LoadResText(kHorizontalPages) + std::to_string(state.columns)
                   : LoadResText(kHorizontalPage) + std::to_string(index % columns + 1) + of +
                         std::to_string(state.columns);
        return true;
    case 2:
        text = all ? LoadResText(kVerticalPages) + std::to_string(state.rows)
                   : LoadResText(kVerticalPage) + std::to_string(index / columns + 1) + of + std::to_string(state.rows);
        return true;
    default:
        return false;
    }
}

// There is no comparison with the last texts here: all three panes are composed and repainted at
// each call.
void PreviewStatusLine::RefreshAll()
{
    for (int16_t pane = 0; pane < PaneCount(); ++pane) {
        std::string text;
        if (PaneText(pane, text))
            SetPaneText(pane, text);
    }
}
