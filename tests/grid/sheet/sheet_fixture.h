// Sheet grids under test: a headless screen large enough for a whole default sheet, the shared
// brush and pen tables, a sample sheet whose hooks the tests set, a main frame's menu-target
// host and an edit bar made of small real windows, and the pane's pixels read back top-down.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "draw/brush_table.h"
#include "draw/pane_surface_factory.h"
#include "draw/pen_table.h"
#include "draw/screen_resolution.h"
#include "frame/edit_bar.h"
#include "frame/services/menu_routing.h"
#include "grid/sheet_grid.h"
#include "platform/classlib/app_window.h"
#include "platform/classlib/list_box.h"
#include "platform/kernel/clock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/user.h"
#include "platform/user/window_system.h"
#include "support/headless_drawing.h"
#include "support/kept_pictures.h"

namespace sheettest {

// Colours are 0xRRGGBB, the order At reads back. A colour handed to a GDI brush has red in the low
// byte instead, so the brush 0x0000FF is compared with kRed here.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kTitleGrey = 0xC0C0C0;
constexpr uint32_t kGridGrey = 0xA8A8A8;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
// Indexes into the brush table, for the brush hook to return; they are not colours.
constexpr int16_t kRedBrush = 3;
constexpr int16_t kBlueBrush = 5;

// A sheet whose hooks answer what the test set.
class SampleSheet : public SheetGrid {
public:
    SampleSheet(::Window* parent, int32_t rowCount, int32_t columnCount, const EditBarParts& bar = {},
                bool horizontalBar = false, bool verticalBar = false, DrawSurface* page = nullptr)
        : SheetGrid(parent, nullptr, bar, horizontalBar, verticalBar, page), rows(rowCount), columns(columnCount)
    {
        // With no border the window and its client area start at the same pixel, so the places the
        // tests compute need no offset.
        EnableBorder(false);
        // Called from this body and not from the base constructor, so that virtual calls reach the
        // hooks below and find the fields initialised. Overrides of a class derived from this one
        // are not in force yet.
        Initialize();
    }
    // Runs while the hooks and their containers still exist; by the time the base destructor
    // starts, both are gone.
    ~SampleSheet() override { Shutdown(); }

    int32_t RowCount() override { return rows; }
    int32_t ColumnCount() override { return columns; }
    int16_t RowHeight(int32_t row) override
    {
        auto it = heights.find(row);
        return it == heights.end() ? rowHeight : it->second;
    }
    int16_t ColumnWidth(int32_t column) override
    {
        auto it = widths.find(column);
        // A width of 0 hides a column. With columns 4 and 5 at 0, column 6 starts where column 3
        // ends, at 10 + 4 * 40 = 170.
        return it == widths.end() ? columnWidth : it->second;
    }
    bool HasFixedRows() override { return !fixedRows.empty(); }
    bool ExtendsBelowLastRow() override { return extends; }
    bool ShowHorizontalGrid() override { return horizontalGrid; }
    bool ShowVerticalGrid() override { return verticalGrid; }
    int16_t TextLimit(int32_t, int32_t) override { return textLimit; }
    bool IsCellReadOnly(int32_t, int32_t column) override { return column == readOnlyColumn; }
    bool IsRowFixed(int32_t row) override { return fixedRows.count(row) != 0; }
    bool IsColumnFixed(int32_t column) override { return fixedColumns.count(column) != 0; }
    std::string CellText(int32_t row, int32_t column) override
    {
        // A stored entry wins over the text hook, even when it is an empty string.
        if (auto it = stored.find({row, column}); it != stored.end())
            return it->second;
        return text ? text(row, column) : std::string();
    }
    FontEntry* ColumnTitle(int32_t column, std::string& title) override
    {
        auto it = titles.find(column);
        // Written on both paths, so nothing from an earlier call stays in the caller's string.
        title = it == titles.end() ? std::string() : it->second;
        return nullptr;
    }
    int16_t CellBrush(int32_t row, int32_t column) override { return brush ? brush(row, column) : 0; }
    BitmapObject* CellPicture(int32_t row, int32_t column) override
    {
        // The sheet does not own the picture: the test must keep it alive until the sheet is
        // destroyed or the pointer is changed.
        return row == pictureRow && column == pictureColumn ? picture : nullptr;
    }
    void CurrentRowChanged(int32_t row, int32_t column) override { reported.emplace_back(row, column); }
    bool AllowsColumnResize() override { return resizable; }
    bool SetColumnWidth(int32_t column, int16_t pixels) override
    {
        // ColumnWidth answers from this map, so the new width holds from the next call on.
        widths[column] = pixels;
        resized.emplace_back(column, pixels);
        return true;
    }
    void CellClick(int32_t row, int32_t column) override { clicks.emplace_back(row, column); }
    void CellDoubleClick(int32_t row, int32_t column) override { doubleClicks.emplace_back(row, column); }
    bool CommitCell(const char* entry, int32_t row, int32_t column) override
    {
        // Recorded before the refusal is decided, so commits counts refused entries as well. A
        // refused one is not stored and adds no row.
        commits.emplace_back(entry);
        if (refuseCommits)
            return false;
        stored[{row, column}] = entry;
        // A sheet with an entry row gets a new empty last row for what the last one took.
        if (entryRow && row == rows - 1)
            ++rows;
        return true;
    }
    // With offersEmptyList set and no choices, a cell claims a drop list that FillCellDropList
    // then leaves without entries.
    bool HasDropList(int32_t, int32_t) override { return !choices.empty() || offersEmptyList; }
    void FillCellDropList(ListBox& list, int32_t, int32_t) override;
    void TopRowChanged(int32_t row) override { topRows.push_back(row); }
    void LeftColumnChanged(int32_t column) override { leftColumns.push_back(column); }
    void Activate() override { ++activations; }
    void Deactivate() override
    {
        // Counted even when keepsMarks holds the call back from the base class.
        ++deactivations;
        if (keepsMarks)
            return;
        SheetGrid::Deactivate();
    }
    long Expose(const ExposeEvt& event) override
    {
        // Noted before the base class paints. The rectangle counts y from the bottom: in a sheet
        // 300 high, row 2 starts 51 pixels down and is recorded with a Top of 249.
        exposed.push_back(event.GetExposedRect());
        return SheetGrid::Expose(event);
    }
    void Notify(const ChangeRecord& record) override
    {
        notified.push_back(record.code);
        SheetGrid::Notify(record);
    }

    // The fields down to the end are the test's controls and records. A control set between
    // construction and Place is in force for the first paint there; one changed later shows only
    // after a repaint.
    int32_t rows;
    int32_t columns;
    // With these defaults and nothing scrolled, row n starts at y 17 + 17 * n and column n at x 10
    // + 40 * n, after the title row and the row-title column.
    int16_t rowHeight = 17;
    int16_t columnWidth = 40;
    bool horizontalGrid = true;
    bool verticalGrid = true;
    std::map<int32_t, int16_t> heights;
    std::map<int32_t, int16_t> widths;
    std::set<int32_t> fixedRows;
    std::set<int32_t> fixedColumns;
    std::map<int32_t, std::string> titles;
    std::function<std::string(int32_t, int32_t)> text;
    std::function<int16_t(int32_t, int32_t)> brush;
    BitmapObject* picture = nullptr;
    int32_t pictureRow = -1;
    int32_t pictureColumn = -1;
    bool keepsMarks = false;
    bool entryRow = false;  // a commit into the last row adds a row below it
    bool extends = true;
    int16_t textLimit = 255;
    // Columns count from 0, so -1 matches none and leaves every cell editable.
    int32_t readOnlyColumn = -1;
    std::vector<std::pair<int32_t, int32_t>> reported;
    std::vector<int32_t> topRows;
    std::vector<int32_t> leftColumns;
    // Like the other records it only grows; a test clears it before the step whose calls it wants
    // to count.
    std::vector<Rectangle> exposed;
    std::vector<int16_t> notified;
    int activations = 0;
    int deactivations = 0;
    bool resizable = true;
    bool refuseCommits = false;
    std::vector<std::string> choices;
    bool offersEmptyList = false;
    std::map<std::pair<int32_t, int32_t>, std::string> stored;
    std::vector<std::pair<int32_t, int16_t>> resized;
    std::vector<std::pair<int32_t, int32_t>> clicks;
    std::vector<std::pair<int32_t, int32_t>> doubleClicks;
    std::vector<std::string> commits;
};

inline void SampleSheet::FillCellDropList(ListBox& list, int32_t, int32_t)
{
    // Entries are appended in the order of choices; the list is not emptied first.
    for (const std::string& choice : choices)
        list.AddString(choice.c_str());
}

// The main frame's side of the menu target, as the frame keeps it.
class TestMenuHost : public MenuTargetHost {
public:
    void SetMenuTarget(MenuTarget* target) override { target_ = target; }
    MenuTarget* ReleaseMenuTarget(MenuTarget* target) override
    {
        MenuTarget* before = target_;
        // Only the current target is cleared. If A was set and then B, releasing A leaves B in
        // place, and the call returns B, the target before the call, not the one passed in.
        if (target_ == target)
            target_ = nullptr;
        return before;
    }
    MenuTarget* CurrentMenuTarget() const override { return target_; }
    void SetCommandTarget(CommandListener* target) override { commandTarget_ = target; }
    CommandListener* ReleaseCommandTarget(CommandListener* target) override
    {
        CommandListener* before = commandTarget_;
        if (commandTarget_ == target)
            commandTarget_ = nullptr;
        return before;
    }
    CommandListener* CurrentCommandTarget() const override { return commandTarget_; }

private:
    // Neither pointer is owned, and the two targets are set and released independently.
    MenuTarget* target_ = nullptr;
    CommandListener* commandTarget_ = nullptr;
};

// A window that can take the focus, standing for one part of the edit bar.
class FocusWindow : public ChildAppWindow {
public:
    explicit FocusWindow(::Window* parent, uint16_t id) : ChildAppWindow(parent, nullptr, id) { EnableBorder(false); }
};

// The text, limit and selection live in fields for the test to read; the real window is there to
// give the sheet a handle that can take the focus.
class TestEditField : public CellEditPort {
public:
    explicit TestEditField(::Window* parent) : window(parent, 41) {}
    void Attach(EditBarClient* c) override { client = c; }
    void Detach(EditBarClient* c) override
    {
        // A client that is no longer the attached one cannot detach its successor.
        if (client == c)
            client = nullptr;
    }
    EditBarClient* AttachedClient() const override { return client; }
    void ShowField() override { shown = true; }
    void SetFieldText(const char* t) override { text = t; }
    void GetFieldText(char* t, int16_t size) const override
    {
        // The size includes the closing zero and must be at least 1. For a size of 5, "abcdefgh"
        // is cut to "abcd" and the zero goes to t[4].
        const std::string cut = text.substr(0, size_t(size - 1));
        std::copy(cut.begin(), cut.end(), t);
        t[cut.size()] = '\0';
    }
    void SetTextLimit(int16_t characters) override { limit = characters; }
    void SelectText(int16_t from, int16_t to) override { selection = {from, to}; }
    void EnableField(bool e) override { enabled = e; }
    win::HWND FieldWindow() const override { return window.Handle(); }

    FocusWindow window;
    EditBarClient* client = nullptr;
    bool shown = false;
    bool enabled = false;
    std::string text;
    // No call has set a limit yet while this is -1; the selection below starts at -1 for the same
    // reason.
    int16_t limit = -1;
    std::pair<int16_t, int16_t> selection{-1, -1};
};

class TestButton : public EditBarButtonPort {
public:
    void SetCommandListener(CommandListener* l) override { listener = l; }
    CommandListener* Listener() const override { return listener; }
    void ShowButton(bool s) override { shown = s; }
    // A button here has no window, so the handle is 0.
    win::HWND ButtonWindow() const override { return 0; }

    CommandListener* listener = nullptr;
    // Starts shown, unlike the field, so that a call hiding the button leaves a visible change.
    bool shown = true;
};

constexpr uint16_t kFieldId = 1488;
constexpr uint16_t kListId = 1489;

// The window that hosts a bar passes the field's changes and the list's choices on, as the
// main frame and the dialogs do.
class BarHost : public ChildAppWindow {
public:
    explicit BarHost(::Window* parent) : ChildAppWindow(parent, nullptr, 90) { EnableBorder(false); }
    long EditChange(const ControlEvt& event) override
    {
        // The control id arrives as a signed 16-bit number, hence the cast. A host whose bar has
        // no field, or an event from another control, is passed over.
        if (bar.field && event.GetControlID() == int16_t(kFieldId))
            bar.field->ForwardEvent(event);
        return 0;
    }
    long ListBoxSel(const ControlEvt& event) override
    {
        if (bar.popup && event.GetControlID() == int16_t(kListId))
            bar.popup->Select();
        return 0;
    }
    // A click notice takes the same path as a changed selection and so makes the choice too.
    long ListBoxClk(const ControlEvt& event) override { return ListBoxSel(event); }

    // The test fills in the parts; those left empty are skipped by the handlers above.
    EditBar bar;
};

class SheetTest : public ::testing::Test {
protected:
    static constexpr int16_t kFrameWidth = 900;
    static constexpr int16_t kFrameHeight = 700;

    void SetUp() override
    {
        // Comes first, as the frame and the sheets need the headless screen to draw on.
        testsupport::StartHeadlessDrawing();
        // Set before a window exists, so that a sheet finds the host from its construction on.
        MenuTargetHostCell() = &menuHost;
        frame = std::make_unique<TopAppWindow>("Sheets", nullptr, Dimension(kFrameWidth, kFrameHeight));
        frame->ChangeBackground(Brush(Brush::White));
        frame->Show();
        win::user::PumpUntilIdle();
    }
    void TearDown() override
    {
        // The sheet goes before the frame that is its parent, and both go while the menu host is
        // still set and drawing still runs.
        sheet.reset();
        frame.reset();
        MenuTargetHostCell() = nullptr;
        testsupport::StopHeadlessDrawing();
    }

    // A sample sheet of the size placed at the frame's top-left, shown and painted.
    SampleSheet& Show(int32_t rows, int32_t columns, int16_t width, int16_t height, const EditBarParts& bar = {},
                      bool horizontalBar = false, bool verticalBar = false)
    {
        // The new sheet is built before the old one is destroyed, so on a second call both exist
        // for a moment. References returned earlier are then invalid.
        sheet = std::make_unique<SampleSheet>(frame.get(), rows, columns, bar, horizontalBar, verticalBar);
        Place(*sheet, 0, width, height);
        return *sheet;
    }
    void Place(SampleSheet& grid, int16_t left, int16_t width, int16_t height)
    {
        const int16_t canvasHeight = frame->CanvasRect().Height();
        // Child positions count from the bottom of the canvas. In a canvas 680 high, a sheet of
        // 300 gets its bottom at 380, which puts its top edge at the frame's.
        grid.MoveChild(left, int16_t(canvasHeight - height), width, height, true);
        grid.Show();
        grid.RePaint();
        win::user::PumpUntilIdle();
    }
    static void Repaint(Window& window)
    {
        window.RePaint();
        // The paint is a queued message; without the pump a test would read the old pixels.
        win::user::PumpUntilIdle();
    }

    // The screen pixel (0xRRGGBB) at a top-down point of a window's client area.
    static uint32_t At(const Window& window, int32_t x, int32_t y)
    {
        // Points are 16 bits wide. A point outside the client area is not refused: it reads
        // whatever the screen shows there.
        win::POINT p{int16_t(x), int16_t(y)};
        win::ClientToScreen(window.Handle(), &p);
        return win::user::CurrentScreen().PixelAt(p.x, p.y);
    }
    // Every pixel of the client area, row by row.
    static std::vector<uint32_t> Pixels(const Window& window)
    {
        const Rectangle canvas = window.CanvasRect();
        std::vector<uint32_t> pixels;
        // The pixel at (x, y) ends up at index y * width + x.
        for (int32_t y = 0; y < canvas.Height(); ++y)
            for (int32_t x = 0; x < canvas.Width(); ++x)
                pixels.push_back(At(window, x, y));
        return pixels;
    }
    static int Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        int count = 0;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            count += a[i] != b[i];
        // Pixels that one picture has and the other lacks count as different: {1, 2, 3} against
        // {1, 5} gives 1 + 1 = 2. The larger size comes first because the sizes are unsigned.
        return count + int(a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
    }
    // Dark pixels of a top-down row between x0 and x1, as '#' and '.'.
    static std::string Dark(const Window& window, int32_t y, int32_t x0, int32_t x1)
    {
        std::string row;
        // Both ends are included, so 50 to 90 gives 41 characters, and index 3 stands for x 53.
        for (int32_t x = x0; x <= x1; ++x) {
            const uint32_t c = At(window, x, y);
            // All three channels must be below 128. Grid grey, with 0xA8 = 168, is therefore '.',
            // and so is pure red, whose red channel is 255.
            row += ((c >> 16) & 0xFF) < 128 && ((c >> 8) & 0xFF) < 128 && (c & 0xFF) < 128 ? '#' : '.';
        }
        return row;
    }
    static void KeepPicture(const std::string& name)
    {
        // Pictures are written only when a folder to keep them in is set; otherwise this does
        // nothing.
        if (const std::filesystem::path keep = testsupport::KeptPictureFolder(); !keep.empty())
            win::user::CurrentScreen().SaveAsPng((keep / name).string());
    }
    static void Advance(uint32_t ms)
    {
        // The clock moves first, so the pump then handles what has fallen due at the new time.
        win::clock::AdvanceFakeClock(ms);
        win::user::PumpUntilIdle();
    }

    // Declared before the frame and the sheet and so destroyed after them, as MenuTargetHostCell
    // points here while they live.
    TestMenuHost menuHost;
    std::unique_ptr<TopAppWindow> frame;
    std::unique_ptr<SampleSheet> sheet;
};

}  // namespace sheettest
