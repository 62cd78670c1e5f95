/*
 * Lets the user edit the bar and symbol styles of the Gantt chart on copies, and stores them on
 * request. A click on a sample or a list row makes one style current; clicks in the type, shape
 * and colour grids and the outline buttons then change that copy, and ShowItem brings the controls
 * and the picture up to date. Everything is painted and hit-tested from rectangles that
 * MeasureControls takes once from the dialog's controls. Commit writes the copies into the shared
 * preferences and announces the change, while Cancel leaves the preferences as they were.
 */
#include "gantt/bar_symbol_page.h"

#include <algorithm>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "frame/services/frame_services.h"
#include "gantt/bar_style.h"
#include "gantt/gantt_preferences_section.h"
#include "gantt/symbol_style.h"
#include "platform/classlib/bitmap.h"
#include "platform/classlib/draw_tools.h"
#include "platform/gdi/gdi.h"
#include "platform/classlib/res_string.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

namespace ids = bar_symbol_page_ids;

namespace {

// The names of the rows are consecutive string resources, so row 3 is string 872 and the strings
// have to stay in row order.
constexpr uint16_t kFirstKindName = 869;
constexpr int16_t kBarGridColumns = 3;
constexpr int16_t kBarGridRows = 5;
constexpr int16_t kSymbolGridColumns = 10;
constexpr int16_t kSymbolGridRows = 4;
constexpr int16_t kColourCount = 7;
constexpr int16_t kColourBarType = 2;
constexpr int16_t kGridInset = 4;
constexpr int16_t kColourInset = 3;
// The 8 x 8 black-and-white checkerboard the pick marks and the sample highlight are drawn in.
constexpr uint16_t kCheckerBitmap = 4242;
// The buttons of the host that store the page: OK, Apply and the other Gantt pages.
constexpr uint16_t kStoringButtons[] = {win::IDOK, preferences_ids::Apply, 2428, 2429, 2430, 2432, 2433};

enum : char { kBar = 'b', kStart = 's', kFinish = 'f', kMilestone = 'm' };

// The place decides which array the kind indexes: the bar styles for kBar, the symbol styles for
// the other three. The same number can therefore mean a bar in one row and a symbol in another.
struct SampleRow {
    uint16_t id;
    int16_t row;
    char place;
    int16_t kind;
};

// The samples in the order a click looks for them.
constexpr SampleRow kSamples[GanttBarSymbolPage::kSampleCount] = {
    {4205, 0, kFinish, BarFreeFloatFin},  {4204, 0, kBar, BarFreeFloatDura},   {4207, 1, kFinish, BarTotalFloatFin},
    {4206, 1, kBar, BarTotFloatDura},     {4208, 2, kStart, BarNegFloatStart}, {4209, 2, kBar, BarNegFloatDura},
    {4210, 3, kStart, BarBaseStart},      {4212, 3, kFinish, BarBaseFin},      {4211, 3, kBar, BarBaseDura},
    {4213, 4, kStart, BarDelayStart},     {4214, 4, kBar, BarDelayDura},       {4215, 5, kStart, BarCritStart},
    {4217, 5, kFinish, BarCritFin},       {4216, 5, kBar, BarCritDura},        {4218, 6, kStart, BarNonCritStart},
    {4220, 6, kFinish, BarNonCritFin},    {4219, 6, kBar, BarNonCritDura},     {4221, 7, kStart, BarCompStart},
    {4223, 7, kFinish, BarCompFin},       {4222, 7, kBar, BarCompDura},        {4224, 8, kStart, BarSumStart},
    {4226, 8, kFinish, BarSumFin},        {4225, 8, kBar, BarSumDura},         {4227, 9, kStart, BarExternStart},
    {4229, 9, kFinish, BarExternFin},     {4228, 9, kBar, BarExternDura},      {4230, 10, kStart, BarNonResStart},
    {4231, 10, kBar, BarNonResDura},      {4232, 11, kMilestone, BarCritMile}, {4233, 12, kMilestone, BarNonCritMile},
    {4234, 13, kMilestone, BarCompMile},  {4235, 14, kMilestone, BarSumMile},  {4236, 15, kMilestone, BarExternMile},
    {4237, 16, kMilestone, BarEffortFin},
};

// The sample ids run from 4204 to 4237 without a gap, so the difference is a dense array index.
// There is no range check, so the id has to be one from kSamples.
size_t SampleSlot(uint16_t id) { return size_t(id - ids::FirstSample); }

// The sample a row starts with: its bar, or its milestone symbol.
const SampleRow& FirstSampleOfRow(int16_t row)
{
    // A row may list its start or finish symbol before its bar, so the place is tested too: row 3
    // begins with 4210 but gives 4211.
    for (const SampleRow& sample : kSamples)
        if (sample.row == row && (sample.place == kBar || sample.place == kMilestone))
            return sample;
    return kSamples[0];
}

// Both corners count as inside. With y pointing up, the top-left corner has the larger y.
bool Inside(Point p, Point topLeft, Point bottomRight)
{
    return p.X() >= topLeft.X() && p.X() <= bottomRight.X() && p.Y() <= topLeft.Y() && p.Y() >= bottomRight.Y();
}

}  // namespace

// ---- PickGrid ------------------------------------------------------------------------------------

PickGrid::PickGrid(int16_t left, int16_t right, int16_t top, int16_t bottom, int16_t columns, int16_t rows)
    : left_(left), top_(top), columns_(std::max<int16_t>(columns, 1)), rows_(std::max<int16_t>(rows, 1))
{
    // Division drops the remainder, so all cells are equally large and a strip at the right or
    // bottom may belong to none. Columns and rows are at least 1, which keeps the division valid.
    cellWidth_ = int16_t((right - left) / columns_);
    cellHeight_ = int16_t((top - bottom) / rows_);
}

int16_t PickGrid::IndexAt(Point point) const
{
    // Points left of or above the grid must be turned away before dividing, because division
    // rounds toward zero and would put a point just outside into column or row 0. The size test
    // guards against a grid too small for its cells.
    if (cellWidth_ <= 0 || cellHeight_ <= 0 || point.X() < left_ || point.Y() > top_)
        return -1;
    const int16_t column = int16_t((point.X() - left_) / cellWidth_);
    const int16_t row = int16_t((top_ - point.Y()) / cellHeight_);
    // This catches points beyond the last cell, including the leftover strip: with a width of 100
    // and 3 columns a cell is 33 wide, and a point 99 from the left would fall in column 3.
    if (column >= columns_ || row >= rows_)
        return -1;
    // Cells count along the rows from the top left, so column 2 of row 1 in a three-column grid is
    // 5. For the grids of the page this index is itself the type, shape or colour picked.
    return int16_t(column + row * columns_);
}

Point PickGrid::CellTopLeft(int16_t index) const
{
    // The reverse of IndexAt: index 7 in a three-column grid is column 1 of row 2.
    const int16_t column = int16_t(index % columns_);
    const int16_t row = int16_t(index / columns_);
    return Point(int16_t(left_ + column * cellWidth_), int16_t(top_ - row * cellHeight_));
}

Point PickGrid::CellBottomRight(int16_t index) const
{
    const Point topLeft = CellTopLeft(index);
    // The corner is also the top-left corner of the next cell diagonally, so neighbouring cells
    // share their edge lines.
    return Point(int16_t(topLeft.X() + cellWidth_), int16_t(topLeft.Y() - cellHeight_));
}

bool AllowsBlackOutline(bool symbol, int16_t typeOrShape)
{
    // With ten columns in the symbol grid, shapes 10, 20 and 30 are the first cells of its second,
    // third and fourth rows.
    if (symbol)
        return typeOrShape != 10 && typeOrShape != 20 && typeOrShape != 30;
    // Types 6 to 14 are bands, which are drawn without a frame, so a black outline would not show
    // on them.
    return typeOrShape >= 0 && typeOrShape <= 5;
}

// ---- GanttBarSymbolPage --------------------------------------------------------------------------

GanttBarSymbolPage::GanttBarSymbolPage(PreferencesDialog& host, GanttPreferences& preferences)
    : PreferencePage(host, ids::Dialog), preferences_(preferences)
{
    // The copies keep the type, outline and colour and derive their drawing objects anew.
    for (size_t i = 0; i < bars_.size(); ++i)
        bars_[i] = preferences.barStyles[i];
    for (size_t i = 0; i < symbols_.size(); ++i)
        symbols_[i] = preferences.symbolStyles[i];
    kinds_ = std::make_unique<ListBox>(this, ids::Kinds);
    thin_ = std::make_unique<RadioButton>(this, ids::Thin);
    thick_ = std::make_unique<RadioButton>(this, ids::Thick);
    black_ = std::make_unique<RadioButton>(this, ids::Black);
    for (int16_t row = 0; row < kRowCount; ++row)
        kinds_->AddString(ResString(uint16_t(kFirstKindName + row)).Text());
    MeasureControls();
    kinds_->ChangeSelection(0);
    // This sets the current row, sample and index that painting and mouse handling rely on. It
    // needs the list and the outline buttons to exist already, because it goes on to ShowItem.
    SelectRow(0);
}

GanttBarSymbolPage::~GanttBarSymbolPage()
{
    // The bar copies derive fill brushes of their own when they are changed or painted, and those
    // uses end with the page.
    for (BarStyle& style : bars_)
        ReleaseBarStyle(style);
}

std::unique_ptr<PreferencePage> GanttBarSymbolPage::Make(const PreferencePageContext& context)
{
    // The page keeps a reference to the shared Gantt preferences, which is where Commit later
    // stores.
    return std::make_unique<GanttBarSymbolPage>(context.host, GetGanttPreferences());
}

void GanttBarSymbolPage::MeasureControls()
{
    win::RECT client{};
    win::GetClientRect(Handle(), &client);
    const int16_t height = int16_t(client.bottom - client.top);
    // A control's rectangle in window coordinates: top-left and bottom-right, y up.
    auto measure = [&](uint16_t id, Point& topLeft, Point& bottomRight) {
        win::RECT rect{};
        win::GetWindowRect(ControlHandle(id), &rect);
        win::POINT a{rect.left, rect.top};
        win::POINT b{rect.right, rect.bottom};
        win::ScreenToClient(Handle(), &a);
        win::ScreenToClient(Handle(), &b);
        // Windows counts y downward and its right and bottom edges lie just outside, while the
        // page counts y upward and keeps the last pixel inside. In a client area 200 high, a
        // control from 50 to 70 covers rows 50 to 69, which become 149 down to 130.
        topLeft = Point(int16_t(a.x), int16_t(height - 1 - a.y));
        bottomRight = Point(int16_t(b.x - 1), int16_t(height - b.y));
    };
    // The order is fixed: Grid subtracts the bar grid's id to get the index, and the mouse and
    // paint code use 0 for types, 1 for shapes and 2 for colours.
    const uint16_t gridIds[3] = {ids::BarGrid, ids::SymbolGrid, ids::ColourGrid};
    const int16_t shapes[3][2] = {
        {kBarGridColumns, kBarGridRows}, {kSymbolGridColumns, kSymbolGridRows}, {1, kColourCount}};
    for (size_t i = 0; i < 3; ++i) {
        Point topLeft;
        Point bottomRight;
        measure(gridIds[i], topLeft, bottomRight);
        grids_[i] = PickGrid(topLeft.X(), bottomRight.X(), topLeft.Y(), bottomRight.Y(), shapes[i][0], shapes[i][1]);
    }
    for (const SampleRow& sample : kSamples) {
        Point topLeft;
        Point bottomRight;
        measure(sample.id, topLeft, bottomRight);
        // A symbol's area is drawn in by one pixel at the left and right, a bar's is not; both
        // lose one pixel at the top and bottom.
        const int16_t side = sample.place == kBar ? int16_t(0) : int16_t(1);
        sampleTopLeft_[SampleSlot(sample.id)] = Point(int16_t(topLeft.X() + side), int16_t(topLeft.Y() - 1));
        sampleBottomRight_[SampleSlot(sample.id)] =
            Point(int16_t(bottomRight.X() - side), int16_t(bottomRight.Y() + 1));
    }
}

const PickGrid& GanttBarSymbolPage::Grid(uint16_t id) const { return grids_[size_t(id - ids::BarGrid)]; }

Point GanttBarSymbolPage::SampleCentre(uint16_t sampleId) const
{
    const Point a = sampleTopLeft_[SampleSlot(sampleId)];
    const Point b = sampleBottomRight_[SampleSlot(sampleId)];
    return Point(int16_t((a.X() + b.X()) / 2), int16_t((a.Y() + b.Y()) / 2));
}

void GanttBarSymbolPage::SelectRow(int16_t row)
{
    // A row outside the list, such as a negative one for no selection, leaves the current sample
    // as it is.
    if (row < 0 || row >= kRowCount)
        return;
    const SampleRow& sample = FirstSampleOfRow(row);
    SelectSample(Sample{sample.id, sample.row, sample.place != kBar, sample.kind, sample.place});
}

void GanttBarSymbolPage::SelectSample(const Sample& sample)
{
    // These four fields change together. The index is meaningful only with the symbol flag, which
    // says which of the two arrays it belongs to.
    currentRow_ = sample.row;
    currentSample_ = sample.id;
    currentIsSymbol_ = sample.symbol ? 1 : 0;
    currentIndex_ = sample.kind;
    // A click on a sample has to move the list along, while a selection that came from the list
    // already matches and is left alone.
    if (kinds_->GetSelection() != sample.row)
        kinds_->ChangeSelection(sample.row);
    ShowItem();
}

int16_t GanttBarSymbolPage::Outline() const
{
    return currentIsSymbol_ ? symbols_[size_t(currentIndex_)].outline : bars_[size_t(currentIndex_)].outline;
}

int16_t GanttBarSymbolPage::TypeOrShape() const
{
    return currentIsSymbol_ ? symbols_[size_t(currentIndex_)].shape : bars_[size_t(currentIndex_)].type;
}

void GanttBarSymbolPage::ShowItem()
{
    const int16_t outline = Outline();
    thin_->SetCheck(outline == kStyleOutlineThin);
    thick_->SetCheck(outline == kStyleOutlineThick);
    black_->SetCheck(outline == kStyleOutlineBlack);
    // The button follows the current type or shape, so a black outline cannot be chosen where
    // AllowsBlackOutline rules it out.
    if (AllowsBlackOutline(currentIsSymbol_ != 0, TypeOrShape()))
        black_->Enable();
    else
        black_->Disable();
    Repaint();
}

void GanttBarSymbolPage::PickTypeOrShape(int16_t value)
{
    if (value < 0)
        return;
    const bool symbol = currentIsSymbol_ != 0;
    // The style functions are used rather than writing the field, because a bar's brushes must be
    // derived again to match its new type.
    if (symbol)
        SetSymbolStyleShape(symbols_[size_t(currentIndex_)], value);
    else
        SetBarStyleType(bars_[size_t(currentIndex_)], value);
    // A type or shape without the black outline turns a black outline thin.
    if (!AllowsBlackOutline(symbol, value) && Outline() == kStyleOutlineBlack)
        SetOutline(kStyleOutlineThin);
    ShowItem();
}

void GanttBarSymbolPage::PickColour(int16_t colour)
{
    if (colour < 0 || colour >= kColourCount)
        return;
    if (currentIsSymbol_)
        SetSymbolStyleColour(symbols_[size_t(currentIndex_)], colour);
    else
        SetBarStyleColour(bars_[size_t(currentIndex_)], colour);
    ShowItem();
}

void GanttBarSymbolPage::SetOutline(int16_t outline)
{
    // This changes the copy but does not refresh the page; callers follow it with ShowItem.
    if (currentIsSymbol_)
        SetSymbolStyleOutline(symbols_[size_t(currentIndex_)], outline);
    else
        SetBarStyleOutline(bars_[size_t(currentIndex_)], outline);
}

long GanttBarSymbolPage::ListBoxSel(const ControlEvt& event)
{
    if (event.GetControlID() == ids::Kinds)
        SelectRow(kinds_->GetSelection());
    return 0;
}

long GanttBarSymbolPage::ButtonClick(const ControlEvt& event)
{
    switch (event.GetControlID()) {
    case ids::Thin:
        SetOutline(kStyleOutlineThin);
        break;
    case ids::Thick:
        SetOutline(kStyleOutlineThick);
        break;
    case ids::Black:
        SetOutline(kStyleOutlineBlack);
        break;
    default:
        // Other buttons change nothing, so they skip the refresh below.
        return 0;
    }
    ShowItem();
    return 0;
}

long GanttBarSymbolPage::MouseButtonDn(const MouseEvt& event)
{
    if (!event.isLeftButton())
        return 0;
    const Point at = event.Where();
    // The type grid answers only while a bar is current and the shape grid only while a symbol is.
    // A click in the other one falls through to the tests below, so a symbol cannot be given a bar
    // type.
    if (!currentIsSymbol_ && grids_[0].IndexAt(at) >= 0) {
        PickTypeOrShape(grids_[0].IndexAt(at));
        return 0;
    }
    if (currentIsSymbol_ && grids_[1].IndexAt(at) >= 0) {
        PickTypeOrShape(grids_[1].IndexAt(at));
        return 0;
    }
    // The colour grid serves both kinds, and PickColour sorts out which array to change.
    if (grids_[2].IndexAt(at) >= 0) {
        PickColour(grids_[2].IndexAt(at));
        return 0;
    }
    for (const SampleRow& sample : kSamples)
        if (Inside(at, sampleTopLeft_[SampleSlot(sample.id)], sampleBottomRight_[SampleSlot(sample.id)])) {
            SelectSample(Sample{sample.id, sample.row, sample.place != kBar, sample.kind, sample.place});
            return 0;
        }
    return 0;
}

bool GanttBarSymbolPage::Commit(const ControlEvt& event)
{
    const uint16_t id = uint16_t(event.GetControlID());
    // Cancel ends the dialog with 0 before anything is stored. The copies are dropped with the
    // page.
    if (id == win::IDCANCEL) {
        EndDlg(0);
        return true;
    }
    // A button that does not store returns here, before the shared preferences are touched.
    if (std::find(std::begin(kStoringButtons), std::end(kStoringButtons), id) == std::end(kStoringButtons))
        return true;
    // The brushes of the old styles are given back before the assignments overwrite the indexes
    // that name them; afterwards those uses could no longer be released.
    ReleaseGanttStyles(preferences_);
    for (size_t i = 0; i < bars_.size(); ++i)
        preferences_.barStyles[i] = bars_[i];
    for (size_t i = 0; i < symbols_.size(); ++i)
        preferences_.symbolStyles[i] = symbols_[i];
    if (id == win::IDOK)
        EndDlg(1);
    // The flag is cleared because the preferences in memory have just been replaced.
    GetGeneralSettings().preferencesSaved = 0;
    // The broadcast comes last, so a listener that reads the preferences in answer to it finds the
    // new styles.
    BroadcastChange(this, change_codes::kGanttFormatsChanged, -1);
    return true;
}

void GanttBarSymbolPage::Repaint()
{
    // Without a valid window there is nothing to invalidate. The last argument has the background
    // erased, so old marks and highlights do not stay behind.
    if (isValid())
        win::InvalidateRect(Handle(), nullptr, 1);
}

long GanttBarSymbolPage::Expose(const ExposeEvt& event)
{
    // The base paints first, so the grids and samples lie on top of whatever it draws.
    const long result = PreferencePage::Expose(event);
    PaintGrids();
    PaintSamples();
    return result;
}

void GanttBarSymbolPage::PaintMark(const PickGrid& grid, int16_t index)
{
    // A stored type or shape may lie beyond the grid, such as a bar type above 14; it then gets no
    // mark.
    if (index < 0 || index >= grid.CellCount())
        return;
    const Point a = grid.CellTopLeft(index);
    const Point b = grid.CellBottomRight(index);
    // The outer frame lies one pixel inside the cell's lines and the step of -1 puts the second
    // one inside it. For a cell from x 10 to 30 the frames span 11 to 28 and 12 to 27.
    PaintCheckeredFrames(int16_t(a.X() + 1), int16_t(b.Y() + 1), int16_t(b.X() - a.X() - 2), int16_t(a.Y() - b.Y() - 2),
                         -1);
}

void GanttBarSymbolPage::PaintCheckeredFrames(int16_t left, int16_t bottom, int16_t width, int16_t height,
                                              int16_t step)
{
    const Bitmap pattern(kCheckerBitmap);
    const win::HBRUSH handle = pattern.isValid() ? win::CreatePatternBrush(pattern.Handle()) : win::HBRUSH(0);
    // Without the bitmap the frames are solid black.
    ChangeBrush(handle ? Brush::Borrowed(handle) : Brush(Brush::Black));
    // The first frame has the size given. The second is moved by the step on each side, outward
    // for 1 and inward for -1, so its width and height change by twice the step.
    for (int16_t frame = 0; frame < 2; ++frame) {
        const int16_t x = int16_t(left - frame * step);
        const int16_t y = int16_t(bottom - frame * step);
        const int16_t w = int16_t(width + 2 * frame * step);
        const int16_t h = int16_t(height + 2 * frame * step);
        if (w <= 0 || h <= 0)
            continue;
        // The edges are filled as strips one pixel thick, because the checkerboard comes from the
        // brush and an outline would be drawn with the pen.
        PaintRectangle(Rectangle(x, y, w, 1), PaintMode::Fill);
        PaintRectangle(Rectangle(x, int16_t(y + h - 1), w, 1), PaintMode::Fill);
        PaintRectangle(Rectangle(x, y, 1, h), PaintMode::Fill);
        PaintRectangle(Rectangle(int16_t(x + w - 1), y, 1, h), PaintMode::Fill);
    }
    // The window gets another brush before the pattern brush is deleted, since a GDI brush should
    // not be deleted while it is selected. The handle was only lent to the window, so deleting it
    // is left to this function.
    ChangeBrush(Brush(Brush::White));
    if (handle)
        win::DeleteObject(handle);
}

void GanttBarSymbolPage::PaintGrids()
{
    ChangePen(Pen(Color(128, 128, 128)));
    for (const PickGrid& grid : grids_)
        for (int16_t i = 0; i < grid.CellCount(); ++i) {
            const Point a = grid.CellTopLeft(i);
            const Point b = grid.CellBottomRight(i);
            PaintRectangle(Rectangle(a.X(), b.Y(), int16_t(b.X() - a.X()), int16_t(a.Y() - b.Y())), PaintMode::Outline);
        }
    // The height of the sample in slot 0 serves for the bars and symbols in the grids, so they
    // appear at the size the samples have.
    const int16_t barHeight = int16_t(sampleTopLeft_[0].Y() - sampleBottomRight_[0].Y());
    for (int16_t type = 0; type < grids_[0].CellCount(); ++type) {
        const Point a = grids_[0].CellTopLeft(type);
        const Point b = grids_[0].CellBottomRight(type);
        const int16_t middle = int16_t((a.Y() + b.Y()) / 2);
        // The cell's index is the type it shows. Type 0 draws nothing, so the first cell stays
        // empty.
        BarStyle sample(type, kStyleOutlineThin, 0);
        DrawBarOnWindow(sample, *this, Point(int16_t(a.X() + kGridInset), int16_t(middle + barHeight / 2)),
                        Point(int16_t(b.X() - kGridInset), int16_t(middle - barHeight / 2)));
        // Drawing derived a fill brush for this temporary style; without the release each repaint
        // would leave one more use behind.
        ReleaseBarStyle(sample);
    }
    for (int16_t shape = 0; shape < grids_[1].CellCount(); ++shape) {
        const Point a = grids_[1].CellTopLeft(shape);
        const Point b = grids_[1].CellBottomRight(shape);
        const int16_t middle = int16_t((a.Y() + b.Y()) / 2);
        SymbolStyle sample(shape, kStyleOutlineThin, 0);
        DrawSymbolOnWindow(sample, *this, int16_t((a.X() + b.X()) / 2), int16_t(middle + barHeight / 2),
                           int16_t(middle - barHeight / 2));
    }
    for (int16_t colour = 0; colour < kColourCount; ++colour) {
        const Point a = grids_[2].CellTopLeft(colour);
        const Point b = grids_[2].CellBottomRight(colour);
        // Colours are shown as solid bars that fill the cell up to a margin of 3 pixels.
        BarStyle sample(kColourBarType, kStyleOutlineThin, colour);
        DrawBarOnWindow(sample, *this, Point(int16_t(a.X() + kColourInset), int16_t(a.Y() - kColourInset)),
                        Point(int16_t(b.X() - kColourInset), int16_t(b.Y() + kColourInset)));
        ReleaseBarStyle(sample);
    }
    // The mark goes on the grid that fits the current style, and the other grid has none, which
    // matches the clicks that MouseButtonDn accepts.
    PaintMark(grids_[currentIsSymbol_ ? 1 : 0], TypeOrShape());
    const int16_t colour =
        currentIsSymbol_ ? symbols_[size_t(currentIndex_)].colour : bars_[size_t(currentIndex_)].colour;
    PaintMark(grids_[2], colour);
}

void GanttBarSymbolPage::PaintSamples()
{
    for (const SampleRow& sample : kSamples) {
        const Point a = sampleTopLeft_[SampleSlot(sample.id)];
        const Point b = sampleBottomRight_[SampleSlot(sample.id)];
        ChangeBrush(Brush(Brush::White));
        ChangePen(nullptr);
        // Each sample is cleared to white first, as a band or a symbol need not cover its whole
        // area. Both corners belong to the sample, hence the added 1 in width and height.
        PaintRectangle(Rectangle(a.X(), b.Y(), int16_t(b.X() - a.X() + 1), int16_t(a.Y() - b.Y() + 1)), Fill);
        if (sample.place == kBar)
            DrawBarOnWindow(bars_[size_t(sample.kind)], *this, a, b);
        else
            DrawSymbolOnWindow(symbols_[size_t(sample.kind)], *this, int16_t((a.X() + b.X()) / 2), a.Y(), b.Y());
    }
    // The current sample's highlight: a two-pixel frame just outside it.
    const Point a = sampleTopLeft_[SampleSlot(currentSample_)];
    const Point b = sampleBottomRight_[SampleSlot(currentSample_)];
    // For a sample from x 20 to 30 the width is 13, so the first frame spans 19 to 31 and the
    // second, one step outward, 18 to 32. Neither touches the sample itself.
    PaintCheckeredFrames(int16_t(a.X() - 1), int16_t(b.Y() - 1), int16_t(b.X() - a.X() + 3), int16_t(a.Y() - b.Y() + 3),
                         1);
}
