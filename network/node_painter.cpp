/*
 * Draws tasks as bordered shapes with their field texts, and answers which part of a node a point
 * hits and where a link meets its outline. Pens for the borders are acquired on construction and
 * given back on destruction. A zoom call sets the half sizes, lines, columns and font, and
 * SetShapeFor sets the shape; drawing and hit testing then work from that shared state, so both
 * belong before them. The task's status class picks the style, with shape, colour and border
 * looked up separately because each may be left to match the task's progress.
 */
#include "network/node_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/string.h"
#include "draw/brush_table.h"
#include "draw/child_pane.h"
#include "draw/geometry.h"
#include "draw/pen_table.h"
#include "model/field_text.h"
#include "model/task.h"
#include "network/inverting_drawing.h"
#include "network/node_selection.h"
#include "report/services/page_setup_services.h"

namespace {

constexpr int16_t kWhitePen = 9;
constexpr int16_t kNoBrush = 0;

// Pen slots: the three plain classes, then Milestone's and Subproject's own pen with their
// three by-status pens each, then External Task.
constexpr int16_t kMilestonePens = 3;
// Milestone takes slots 3 to 6, its own pen and then one for each progress class, so Subproject
// starts at 7 and External Task at 11. CreatePens and SelectBorderPen must agree on this layout.
constexpr int16_t kSubprojectPens = 7;
constexpr int16_t kExternalPen = 11;

// Fields that may flow through several cells of a shape.
bool FlowsThroughCells(int16_t field)
{
    // DrawNodeText wraps such a text over the cells that show the same field; other fields are
    // printed whole in each of their cells.
    return field == 2 || field == 3 || field == 4 || field == 5 || field == 17 || field == 37;
}
constexpr int16_t kNotesField = 5;

int16_t Trunc16(double value) { return int16_t(std::clamp(std::trunc(value), -32768.0, 32767.0)); }

Color ColourOf(int16_t code)
{
    // Black and codes without a case, Match Status among them, come out black.
    switch (code) {
    case node_colours::Red:
        return Color(255, 0, 0);
    case node_colours::Blue:
        return Color(0, 0, 255);
    case node_colours::Green:
        return Color(0, 255, 0);
    case node_colours::Magenta:
        return Color(255, 0, 255);
    case node_colours::Cyan:
        return Color(0, 255, 255);
    case node_colours::Yellow:
        return Color(255, 255, 0);
    default:
        return Color::Black();
    }
}

int16_t PenStyleOf(int16_t border)
{
    // Thick and double borders are solid here too: CreatePens gives the thick one its width, and
    // DrawNode adds the second line of the double one.
    switch (border) {
    case node_borders::Plain:
    case node_borders::Thick:
    case node_borders::DoubleBorder:
        return win::PS_SOLID;
    case node_borders::Dotted:
        return win::PS_DOT;
    case node_borders::Dashed:
        return win::PS_DASH;
    default:
        return win::PS_DASHDOT;
    }
}

// Equal scheduled start and finish alone make a milestone; no option of the task is asked.
bool IsMilestoneTask(const Task& task) { return task.schedStart == task.schedFinish; }
bool IsCompletedTask(const Task& task) { return (task.marks & TaskMark::Complete) != 0; }

// Completed 2, critical 0, else 1.
int16_t ProgressClass(const Task& task)
{
    // Completion is tested first, so a task that is both complete and critical counts as
    // Completed.
    if (IsCompletedTask(task))
        return node_classes::Completed;
    return task.Is(TaskOption::Critical) ? node_classes::Critical : node_classes::Noncritical;
}

bool MatchesStatusIn(const NodeClassStyle& style, int16_t aspect)
{
    // Each aspect is asked by itself, so a class can keep its own shape and still take its colour
    // from the task's progress.
    switch (aspect) {
    case node_aspects::Shape:
        return style.shape == node_shapes::MatchStatus;
    case node_aspects::Colour:
        return style.colour == node_colours::MatchStatus;
    default:
        return style.border == node_borders::MatchStatus;
    }
}

// Line widths as percentages of the node's width, top line first, by the number of lines.
int16_t DiamondPercent(int16_t lines, int16_t line)
{
    static constexpr int16_t kThree[] = {25, 65, 25};
    static constexpr int16_t kFour[] = {15, 60, 60, 15};
    static constexpr int16_t kFive[] = {15, 45, 80, 45, 15};
    switch (lines) {
    case 1:
    case 2:
        return 25;
    case 3:
        return kThree[line - 1];
    case 4:
        return kFour[line - 1];
    case 5:
        return kFive[line - 1];
    default:
        return 100;
    }
}

int16_t EllipsePercent(int16_t lines, int16_t line)
{
    static constexpr int16_t kThree[] = {30, 85, 30};
    static constexpr int16_t kFour[] = {25, 85, 85, 25};
    static constexpr int16_t kFive[] = {30, 75, 95, 75, 30};
    switch (lines) {
    case 1:
        return 80;
    case 2:
        return 70;
    case 3:
        return kThree[line - 1];
    case 4:
        return kFour[line - 1];
    case 5:
        return kFive[line - 1];
    default:
        return 100;
    }
}

// The x of an edge at y; a vertical edge keeps its x, a horizontal one (one row) ends at its
// far end, so that no slope of 0 or infinity is divided by.
int16_t EdgeX(Point from, Point to, int16_t y)
{
    if (from.X() == to.X())
        return from.X();
    if (from.Y() == to.Y())
        return to.X();
    // For an edge from (0, 10) to (5, 0) the slope is -2, so at y 4 the result is (4 - 10) / -2 +
    // 0 = 3.
    const double slope = double(from.Y() - to.Y()) / double(from.X() - to.X());
    return Trunc16((y - from.Y()) / slope + from.X());
}

}  // namespace

std::string NodeFieldText(Task& task, int16_t field)
{
    String value;
    FieldToString(task, field, value);
    // A std::string cannot be built from a null pointer, so a value without text becomes an empty
    // string.
    std::string text(value.Text() ? value.Text() : "");
    if (text.size() > size_t(kNodeTextLimit))
        text.resize(size_t(kNodeTextLimit));
    // Line breaks and tabs turn into blanks one for one, which keeps the length and gives WrapText
    // places to break.
    if (field == kNotesField)
        std::replace_if(
            text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
    return text;
}

NodePainter::NodePainter(ChildPane& pane, NodeFormat& format) : pane_(pane), format_(format)
{
    // Only the zoom number is taken over here; columns, font and half sizes come from SetZoom or
    // SetLegendZoom.
    zoom_ = format.zoom;
    lines_ = 5;
    CreatePens();
}

NodePainter::~NodePainter() { ReleasePens(); }

bool NodePainter::OnScreen() const { return pane_.Surface()->SurfaceKind() == kScreenSurface; }

void NodePainter::CreatePens()
{
    // Pens from an earlier call go back first, because their slots are about to be overwritten.
    if (pensHeld_)
        ReleasePens();
    const bool printer = pane_.IsPrinter();
    const auto make = [&](int16_t colourClass, int16_t borderClass) {
        // Border and colour may come from different classes, which is how a class can match the
        // status in one of them and keep its own value in the other.
        const int16_t border = format_.classes[size_t(borderClass)].border;
        const int16_t colour = format_.classes[size_t(colourClass)].colour;
        return AcquirePen(PenStyleOf(border), border == node_borders::Thick ? 2 : 1, ColourOf(colour), printer);
    };
    pens_[0] = make(0, 0);
    pens_[1] = make(1, 1);
    pens_[2] = make(2, 2);
    for (const int16_t statusClass : {node_classes::Milestone, node_classes::Subproject}) {
        const int16_t base = statusClass == node_classes::Milestone ? kMilestonePens : kSubprojectPens;
        const NodeClassStyle& style = format_.classes[size_t(statusClass)];
        const bool colourMatches = style.colour == node_colours::MatchStatus;
        const bool borderMatches = style.border == node_borders::MatchStatus;
        // A milestone style with a matching colour and a dotted border of its own fills slots 4, 5
        // and 6 with the critical, noncritical and completed colours, all dotted. When nothing
        // matches, the three equal the class's own pen and SelectBorderPen uses the base slot
        // instead.
        for (int16_t status = 0; status < 3; ++status) {
            const int16_t colourClass = colourMatches ? status : statusClass;
            const int16_t borderClass = borderMatches ? status : statusClass;
            pens_[size_t(base + 1 + status)] = make(colourClass, borderClass);
        }
        // The own pen is the by-Critical one when anything matches, else the class's own.
        pens_[size_t(base)] = (colourMatches || borderMatches)
                                  ? make(colourMatches ? 0 : statusClass, borderMatches ? 0 : statusClass)
                                  : make(statusClass, statusClass);
    }
    pens_[kExternalPen] = make(node_classes::External, node_classes::External);
    pensHeld_ = true;
}

void NodePainter::ReleasePens()
{
    // Lets the destructor and CreatePens both call this without giving a pen back twice.
    if (!pensHeld_)
        return;
    const bool printer = pane_.IsPrinter();
    for (int16_t& pen : pens_) {
        if (pen != 0)
            ReleasePen(pen, printer);
        pen = 0;
    }
    pensHeld_ = false;
}

int16_t NodePainter::ScaledPixels(int16_t n) const
{
    if (OnScreen())
        return n;
    // Sizes are meant for 100 dots per inch: 3 pixels become 9 on a 300 dpi printer. At 72 dpi the
    // quotient would be 2, so the result is held at no less than n.
    const int32_t scaled = int32_t(n) * GetPageSetup().printerDpiY / 100;
    return int16_t(std::clamp<int32_t>(std::max<int32_t>(scaled, n), -32768, 32767));
}

void NodePainter::SetZoom(int16_t zoom)
{
    // A zoom out of range is still stored, but lines, columns, font and half sizes keep their
    // earlier values.
    zoom_ = zoom;
    if (zoom < 0 || zoom > NodeFormat::kMostZoom)
        return;
    static constexpr int16_t kLines[] = {0, 1, 2, 3, 4, 5};
    static constexpr int16_t kColumns[] = {0, 1, 1, 1, 2, 3};
    static constexpr int16_t kSampleLetters[] = {1, 4, 8, 12, 17, 20};
    lines_ = kLines[zoom];
    columns_ = kColumns[zoom];
    font_ = format_.GetFont();
    // The node is as wide as a run of this many letters in the node font, from one letter at zoom
    // 0 to twenty at zoom 5, so the size follows both the font and the device.
    const std::string sample(size_t(kSampleLetters[zoom]), 'G');
    const Dimension size = pane_.TextSizeInFont(font_, sample.c_str());
    const int32_t s = ScaledPixels(1);
    const int32_t w = size.Width();
    const int32_t h = size.Height();
    int32_t width = w;
    int32_t height = 0;
    switch (zoom) {
    case 0:
        // Zoom 0 holds no text and gives a small box about two thirds as high as wide: a letter 9
        // pixels wide on screen gives 10 by 8, so the halves are 5 and 4. The other zooms stack
        // their text lines and add some padding.
        width = w + s;
        height = (2 * w) / 3 + 2 * s;
        break;
    case 1:
        height = h + 6 * s;
        break;
    case 2:
        height = 2 * h + 6 * s;
        break;
    case 3:
        height = 3 * h + 8 * s;
        break;
    case 4:
        height = 4 * h + 10 * s;
        break;
    default:
        height = 5 * h + 12 * s;
        break;
    }
    // The cap keeps the doubled value, at most 32000, within 16 bits. Halving drops an odd pixel,
    // so a width of 27 is drawn as 26.
    halfWidth_ = int16_t(std::clamp<int32_t>(width / 2, 0, 16000));
    halfHeight_ = int16_t(std::clamp<int32_t>(height / 2, 0, 16000));
}

void NodePainter::SetLegendZoom(int16_t zoom)
{
    zoom_ = zoom;
    if (zoom < 0 || zoom > NodeFormat::kMostZoom)
        return;
    static constexpr int16_t kColumns[] = {0, 1, 1, 1, 2, 3};
    lines_ = zoom;
    columns_ = kColumns[zoom];
    font_ = format_.GetFont();
    // The legend node has the same size at each valid zoom, twenty letters by five lines; only the
    // number of lines and columns shown in it follows the zoom.
    const Dimension size = pane_.TextSizeInFont(font_, std::string(20, 'G').c_str());
    const int32_t s = ScaledPixels(1);
    halfWidth_ = int16_t(std::clamp<int32_t>(size.Width() / 2, 0, 16000));
    halfHeight_ = int16_t(std::clamp<int32_t>((10 * s + 5 * size.Height()) / 2, 0, 16000));
}

int16_t ProgressClassOf(const Task& task) { return ProgressClass(task); }

int16_t PlainStatusClassOf(const Task& task)
{
    // The order decides for tasks that fit several classes: external, then subproject, then
    // milestone, then progress. Match Status plays no part here, unlike in StatusClassOf.
    if (task.Is(TaskOption::External))
        return node_classes::External;
    if (task.Is(TaskOption::Subproject))
        return node_classes::Subproject;
    if (IsMilestoneTask(task))
        return node_classes::Milestone;
    return ProgressClass(task);
}

int16_t NodePainter::StatusClassOf(const Task& task, int16_t aspect) const
{
    if (task.Is(TaskOption::External))
        return node_classes::External;
    if (task.Is(TaskOption::Subproject) && !MatchesStatusIn(format_.classes[node_classes::Subproject], aspect))
        return node_classes::Subproject;
    // A subproject of zero length whose style matches the status must fall through to its progress
    // class and not become a milestone, hence the first test.
    if (!task.Is(TaskOption::Subproject) && IsMilestoneTask(task) &&
        !MatchesStatusIn(format_.classes[node_classes::Milestone], aspect))
        return node_classes::Milestone;
    return ProgressClass(task);
}

void NodePainter::SetShapeFor(const Task& task)
{
    // The shape stays in force until the next call, so it has to be set again before work on a
    // task of another class.
    shape_ = format_.classes[size_t(StatusClassOf(task, node_aspects::Shape))].shape;
}

int16_t NodePainter::ShapePolygon(Point* points, Point centre, bool inset) const
{
    const int32_t x = centre.X();
    const int32_t y = centre.Y();
    const int32_t hw = halfWidth_;
    const int32_t hh = halfHeight_;
    // The inset outline is the second line of a double border, 3 scaled pixels inside the first.
    const int32_t d = inset ? ScaledPixels(3) : 0;
    const auto at = [](int32_t px, int32_t py) {
        return Point(int16_t(std::clamp<int32_t>(px, -32768, 32767)), int16_t(std::clamp<int32_t>(py, -32768, 32767)));
    };
    // The corners run clockwise, starting at the upper left or at the left tip. DrawNode and
    // InvertNode address them by number, and LinkEndPoint needs one direction of travel for all
    // shapes, so the order must not change.
    switch (shape_) {
    case node_shapes::Rectangle:
        points[0] = at(x - hw + d, y + hh - d);
        points[1] = at(x + hw - d, y + hh - d);
        points[2] = at(x + hw - d, y - hh + d);
        points[3] = at(x - hw + d, y - hh + d);
        return 4;
    case node_shapes::Diamond:
        // The diamond reaches a tenth beyond the half sizes: with a half width of 50 its tips lie
        // 55 from the centre.
        points[0] = at(Trunc16(x - 1.1 * hw + d), y);
        points[1] = at(x, Trunc16(y + 1.1 * hh - d));
        points[2] = at(Trunc16(x + 1.1 * hw - d), y);
        points[3] = at(x, Trunc16(y - 1.1 * hh + d));
        return 4;
    case node_shapes::Parallelogram:
        points[0] = at(x - (2 * hw) / 3 + d, y + hh - d);
        points[1] = at(x + hw - d, y + hh - d);
        points[2] = at(x + (2 * hw) / 3 - d, y - hh + d);
        points[3] = at(x - hw + d, y - hh + d);
        return 4;
    case node_shapes::Hexagon:
    case node_shapes::Ellipse:
        // An ellipse shares the hexagon's corners, which serve where a polygon is needed, such as
        // the end of a link. With a half width of 60 the upper and lower corners lie 39 to either
        // side of the centre.
        points[0] = at(x - hw + d, y);
        points[1] = at(x - (2 * hw) / 3 + 1, y + hh - d);
        points[2] = at(x + (2 * hw) / 3 - 1, y + hh - d);
        points[3] = at(x + hw - d, y);
        points[4] = at(x + (2 * hw) / 3 - 1, y - hh + d);
        points[5] = at(x - (2 * hw) / 3 + 1, y - hh + d);
        return 6;
    default:
        return 0;
    }
}

void NodePainter::FillBetweenEdges(Point a, Point b, Point c, Point d, bool invert)
{
    const InvertingDrawing inverting(pane_);
    // The left edge runs from a down to d and the right edge from b down to c, so each pair has to
    // span the same rows. Passing one point twice gives a triangle. The counter is 32 bits wide,
    // so stepping below the lowest 16-bit row cannot wrap.
    for (int32_t y = a.Y(); y >= d.Y(); --y) {
        const int16_t row = int16_t(y);
        const Point from(EdgeX(a, d, row), row);
        const Point to(EdgeX(b, c, row), row);
        if (invert) {
            inverting.Line(from, to);
        } else {
            pane_.MoveTo(from);
            pane_.LineTo(to);
        }
    }
}

bool NodePainter::HasDoubleBorder(const Task& task) const
{
    // At zoom 0 a double border is drawn as a single line.
    return zoom_ != 0 &&
           format_.classes[size_t(StatusClassOf(task, node_aspects::Border))].border == node_borders::DoubleBorder;
}

int16_t NodePainter::SelectBorderPen(const Task& task)
{
    // The progress classes 0 to 2 are also the slots of the plain pens, so ordinary tasks need no
    // further step.
    int16_t slot = ProgressClass(task);
    if (task.Is(TaskOption::External)) {
        slot = kExternalPen;
    } else if (task.Is(TaskOption::Subproject) || IsMilestoneTask(task)) {
        const int16_t statusClass =
            task.Is(TaskOption::Subproject) ? node_classes::Subproject : node_classes::Milestone;
        const int16_t base = statusClass == node_classes::Subproject ? kSubprojectPens : kMilestonePens;
        const NodeClassStyle& style = format_.classes[size_t(statusClass)];
        const bool matches = style.colour == node_colours::MatchStatus || style.border == node_borders::MatchStatus;
        // A completed subproject whose style matches the status uses slot 7 + 1 + 2 = 10.
        slot = matches ? int16_t(base + 1 + ProgressClass(task)) : base;
    }
    pane_.ChangePenByIndex(pens_[size_t(slot)]);
    return pens_[size_t(slot)];
}

void NodePainter::DrawOutline(const Point* points, int16_t count, Point centre, int16_t inset, int16_t pen)
{
    if (shape_ == node_shapes::Ellipse) {
        // An ellipse is drawn from the half sizes and the inset, and its points are ignored; for
        // the other shapes the inset is already in the points.
        const int16_t w = int16_t(std::max(0, 2 * halfWidth_ - 2 * inset));
        const int16_t h = int16_t(std::max(0, 2 * halfHeight_ - 2 * inset));
        pane_.DrawEllipse(EllipseObject(Point(int16_t(centre.X() - w / 2), int16_t(centre.Y() - h / 2)),
                                        Dimension(w, h), pane_.GetPen(pen), pane_.GetBrush(kHollowBrush)));
        return;
    }
    if (count == 0)
        return;
    pane_.MoveTo(points[0]);
    // The index wraps at count, so the last line returns to the first point and closes the
    // outline.
    for (int16_t i = 1; i <= count; ++i)
        pane_.LineTo(points[i % count]);
}

// The order of the steps matters: the white interior covers what was drawn there before, the
// border and text go on top, and the inversion for a selected node comes last so that it takes in
// all of them.
void NodePainter::DrawNode(Task& task, Point centre)
{
    Point points[kMostPoints];
    int16_t count = ShapePolygon(points, centre, false);
    pane_.ChangeBrushByIndex(kWhiteBrush);
    pane_.ChangePenByIndex(kWhitePen);
    const bool doubleBorder = HasDoubleBorder(task);
    const int16_t gap = doubleBorder ? ScaledPixels(3) : 0;
    const int16_t x = centre.X();
    const int16_t y = centre.Y();
    const Rectangle box(int16_t(x - halfWidth_), int16_t(y - halfHeight_), int16_t(2 * halfWidth_),
                        int16_t(2 * halfHeight_));
    if (pane_.IsPrinter()) {
        if (shape_ == node_shapes::Rectangle) {
            pane_.CoverRectangle(box);
        } else if (count > 0) {
            pane_.CoverPolygon(points, count);
            // The corners are worked out again so that the outline below does not depend on what
            // the array holds after the call.
            count = ShapePolygon(points, centre, false);
        }
    } else {
        switch (shape_) {
        case node_shapes::Rectangle:
            pane_.PaintRectangle(box, Fill);
            break;
        case node_shapes::Diamond:
            // The diamond is filled as two triangles that meet at its widest row. That row is
            // painted by both, which does no harm in white.
            FillBetweenEdges(points[1], points[1], points[2], points[0], false);
            FillBetweenEdges(points[0], points[2], points[3], points[3], false);
            break;
        case node_shapes::Hexagon:
            FillBetweenEdges(points[1], points[2], points[3], points[0], false);
            FillBetweenEdges(points[0], points[3], points[4], points[5], false);
            break;
        case node_shapes::Parallelogram:
            FillBetweenEdges(points[0], points[1], points[2], points[3], false);
            break;
        case node_shapes::Ellipse:
            pane_.DrawEllipse(
                EllipseObject(box.Origin(), box.Size(), pane_.GetPen(kWhitePen), pane_.GetBrush(kWhiteBrush)));
            break;
        default:
            break;
        }
    }
    // This has to follow the filling, which draws its rows with the white pen. The index is passed
    // on because an ellipse needs the pen itself, while the polygons use the pane's current one.
    const int16_t pen = SelectBorderPen(task);
    DrawOutline(points, count, centre, 0, pen);
    if (doubleBorder) {
        Point inner[kMostPoints];
        const int16_t innerCount = ShapePolygon(inner, centre, true);
        DrawOutline(inner, innerCount, centre, gap, pen);
    }
    DrawNodeText(task, centre);
    if (OnScreen() && IsNodeSelected(task))
        InvertNode(centre);
}

void NodePainter::InvertNode(Point centre)
{
    Point p[kMostPoints];
    const int16_t count = ShapePolygon(p, centre, false);
    // The lower half starts one row further down, because a middle row inverted by both halves
    // would be back in its old colours.
    const auto lower = [](Point q) { return Point(q.X(), int16_t(q.Y() - 1)); };
    switch (shape_) {
    case node_shapes::Rectangle:
        pane_.PaintRectangle(Rectangle(int16_t(centre.X() - halfWidth_), int16_t(centre.Y() - halfHeight_),
                                       int16_t(2 * halfWidth_), int16_t(2 * halfHeight_)),
                             Invert);
        break;
    case node_shapes::Diamond:
        FillBetweenEdges(p[1], p[1], p[2], p[0], true);
        FillBetweenEdges(lower(p[0]), lower(p[2]), p[3], p[3], true);
        break;
    case node_shapes::Hexagon:
        FillBetweenEdges(p[1], p[2], p[3], p[0], true);
        FillBetweenEdges(lower(p[0]), lower(p[3]), p[4], p[5], true);
        break;
    case node_shapes::Parallelogram:
        FillBetweenEdges(p[0], p[1], p[2], p[3], true);
        break;
    case node_shapes::Ellipse:
        InvertingDrawing(pane_).Ellipse(Point(int16_t(centre.X() - halfWidth_), int16_t(centre.Y() - halfHeight_)),
                                        NodeSize(), true);
        break;
    default:
        break;
    }
    (void)count;
}

void NodePainter::DrawDragOutline(Point centre)
{
    // Drawing the same outline again at the same centre removes it, since inverting a pixel twice
    // restores it.
    const InvertingDrawing inverting(pane_);
    const Point origin(int16_t(centre.X() - halfWidth_), int16_t(centre.Y() - halfHeight_));
    switch (shape_) {
    case node_shapes::Rectangle:
        inverting.RectangleOutline(origin, NodeSize());
        return;
    case node_shapes::Ellipse:
        inverting.Ellipse(origin, NodeSize(), false);
        return;
    default: {
        Point points[kMostPoints];
        const int16_t count = ShapePolygon(points, centre, false);
        inverting.ClosedPolyline(points, count);
        return;
    }
    }
}

int16_t NodePainter::HitTest(int16_t dx, int16_t dy) const
{
    const int32_t ax = std::abs(int32_t(dx));
    const int32_t ay = std::abs(int32_t(dy));
    // Results are 1 for the inner part, 2 for the rim and 0 for outside, measured on the enclosing
    // box whatever the shape. With a half width of 60, offsets up to 50 are inner and 51 to 60 are
    // rim, provided the height is within its own bounds.
    if (ax <= (5 * halfWidth_) / 6 && ay <= (5 * halfHeight_) / 6)
        return 1;
    if (ax <= halfWidth_ && ay <= halfHeight_)
        return 2;
    return 0;
}

int16_t NodePainter::FieldsOnLine(int16_t line) const
{
    if (shape_ < 0 || shape_ >= node_shapes::kDrawn || line < 1 || line > NodeFormat::kLines)
        return 0;
    const NodeFormat::CellRow& row = format_.fields[size_t(shape_)];
    int16_t count = 0;
    // Counting stops at the first empty cell, so a line holding a field, a gap and another field
    // counts as one. The count is then capped by the columns of the present zoom.
    while (count < NodeFormat::kColumnsPerLine && row[size_t((line - 1) * 3 + count)] != -1)
        ++count;
    return std::min(count, columns_);
}

int16_t NodePainter::LineWidth(int16_t line) const
{
    int16_t percent = 100;
    switch (shape_) {
    case node_shapes::Parallelogram:
    case node_shapes::Hexagon:
        percent = 66;
        break;
    case node_shapes::Diamond:
        percent = DiamondPercent(lines_, line);
        break;
    case node_shapes::Ellipse:
        percent = EllipsePercent(lines_, line);
        break;
    default:
        break;
    }
    // Adding 50 rounds to the nearest pixel: a half width of 43 at 66 percent gives 5726 / 100 =
    // 57.
    return int16_t((int32_t(2 * halfWidth_) * percent + 50) / 100);
}

bool NodePainter::IsCellShown(int16_t cell) const
{
    if (cell < 0 || cell >= NodeFormat::kCells || shape_ < 0 || shape_ >= node_shapes::kDrawn)
        return false;
    const int16_t line = int16_t(cell / 3 + 1);
    const int16_t column = int16_t(cell % 3);
    // A cell behind an empty cell of its line has no place in the line's division.
    return format_.fields[size_t(shape_)][size_t(cell)] != -1 && line <= lines_ && column + 1 <= columns_ &&
           column < FieldsOnLine(line);
}

bool NodePainter::FieldCellRect(NodeFieldBox& box, Point centre, int16_t cell, const Task& task) const
{
    if (!IsCellShown(cell))
        return false;
    const int32_t gap = HasDoubleBorder(task) ? ScaledPixels(3) : 0;
    const int32_t hw = halfWidth_ - gap;
    const int32_t hh = halfHeight_ - gap;
    const int32_t lineHeight = lines_ ? (2 * hh) / lines_ : 2 * hh;
    const int16_t line = int16_t(cell / 3 + 1);
    const int16_t column = int16_t(cell % 3);
    int32_t left = centre.X() - hw;
    const int32_t top = centre.Y() + hh - (line - 1) * lineHeight;
    // This cannot be zero, because IsCellShown has already found the cell's column below it; the
    // divisions below depend on that.
    const int32_t fields = FieldsOnLine(line);
    const int32_t width = LineWidth(line) - 2 * gap;
    // The line is centred in the shape and split evenly among its fields. With a rectangle centred
    // on (100, 100), half sizes 60 and 50, a single border and five lines of three fields, cell 4
    // starts at 40 + 0 + 40 = 80, and its box is left 82, top 128, right 118, bottom 110.
    left += (2 * hw - width) / 2 + (width / fields) * column;
    const auto clamp = [](int32_t v) { return int16_t(std::clamp<int32_t>(v, -32768, 32767)); };
    box = NodeFieldBox{clamp(left + 2), clamp(top - 2), clamp(left + width / fields - 2), clamp(top - lineHeight)};
    return true;
}

int16_t NodePainter::FieldIdAt(int16_t cell, const Task& task) const
{
    if (cell < 0 || cell >= NodeFormat::kCells)
        return -1;
    // The shape is looked up from the task and not taken from shape_, so the answer does not
    // depend on an earlier SetShapeFor. An empty cell gives -1 like a bad number.
    const int16_t shape = format_.classes[size_t(StatusClassOf(task, node_aspects::Shape))].shape;
    if (shape < 0 || shape >= node_shapes::kDrawn)
        return -1;
    return format_.fields[size_t(shape)][size_t(cell)];
}

int16_t NodePainter::HitTestField(const Task& task, Point centre, Point point) const
{
    for (int16_t cell = 0; cell < lines_ * 3 && cell < NodeFormat::kCells; ++cell) {
        NodeFieldBox box;
        if (FieldCellRect(box, centre, cell, task) && box.Contains(point))
            return cell;
    }
    return -1;
}

void NodePainter::LinkEndPoint(Point& point, Point toward) const
{
    DoublePoint p{double(point.X()), double(point.Y())};
    DoublePoint q{double(toward.X()), double(toward.Y())};
    // The point comes in as the node's centre and leaves as the place where the line toward the
    // other end crosses the outline.
    if (shape_ == node_shapes::Rectangle) {
        const RectD box{double(point.Y() + halfHeight_), double(point.X() - halfWidth_),
                        double(point.Y() - halfHeight_), double(point.X() + halfWidth_)};
        if (ClipSegmentToRect(box, &p, &q, true))
            point = Point(Trunc16(p.x), Trunc16(p.y));
        return;
    }
    Point outline[kMostPoints];
    const int16_t count = ShapePolygon(outline, point, false);
    if (count == 0)
        return;
    // The shapes are convex, so trimming the segment at each edge in turn leaves the part inside
    // the node, and q ends where the line leaves it.
    for (int16_t i = 0; i < count; ++i) {
        const DoublePoint from{double(outline[i].X()), double(outline[i].Y())};
        const DoublePoint to{double(outline[(i + 1) % count].X()), double(outline[(i + 1) % count].Y())};
        // Two equal corners, as in a node of no size, give no direction to clip against.
        if (from == to)
            continue;
        if (ClipSegmentToHalfPlane(&p, &q, from, to))
            return;  // wholly outside: a degenerate outline; the link starts at the centre
    }
    point = Point(Trunc16(q.x), Trunc16(q.y));
}

void NodePainter::FrameFieldCell(int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    pane_.ChangeBrushByIndex(kBlackBrush);
    pane_.ChangePenByIndex(kBlackPen);
    // Takes back the margin of 2 that FieldCellRect left at the left, top and right; the bottom
    // had none. The box 82, 128, 118, 110 is framed from 80 to 120 and from 110 to 130.
    const int16_t l = int16_t(left - 2);
    const int16_t t = int16_t(top + 2);
    const int16_t r = int16_t(right + 2);
    pane_.PaintRectangle(Rectangle(l, bottom, int16_t(std::max(0, r - l)), int16_t(std::max(0, t - bottom))), Outline);
}

int16_t NodePainter::TextWidth(const std::string& text) { return pane_.TextSizeInFont(font_, text.c_str()).Width(); }

std::vector<int16_t> NodePainter::WrapText(const std::string& text, const std::vector<int16_t>& cellWidths)
{
    const int32_t n = int32_t(text.size());
    if (cellWidths.empty())
        return {};
    const int32_t total = TextWidth(text);
    // Each break is the position just past a cell's piece. Text that is empty or fits the first
    // cell yields a single break at its end.
    if (n == 0 || total <= cellWidths[0])
        return {int16_t(n)};
    // The mean letter width only steers the guesses below; the floor of 1 keeps it usable as a
    // divisor.
    const double average = std::max<int32_t>(total / n, 1);
    std::vector<int16_t> breaks;
    int32_t p = 0;
    for (const int16_t width : cellWidths) {
        if (p >= n)
            break;
        // Between these bounds the search looks for the longest piece that fits: lo characters are
        // known to fit and hi are too many, starting with none and with one more than remain.
        int32_t lo = 0;
        int32_t hi = n - p + 1;
        int32_t candidate = std::min<int32_t>(int32_t(std::trunc(width / average)), n - p);
        candidate = std::max<int32_t>(candidate, 0);
        std::string measured;
        while (lo < hi - 1) {
            measured = text.substr(size_t(p), size_t(candidate));
            const int32_t excess = TextWidth(measured) - width;
            if (excess > 0) {
                hi = candidate;
                // The next guess moves by the excess in average letters, at least one, and stays
                // above lo so that the search ends. With a width of 50 and an average of 7 the
                // first try is 7 characters; if they measure 62, the next is 6.
                candidate = std::max(hi - std::max<int32_t>(int32_t(std::trunc(excess / average)), 1), lo + 1);
            } else {
                lo = candidate;
                candidate = std::min(lo + std::max<int32_t>(int32_t(std::trunc(-excess / average)), 1), hi - 1);
            }
        }
        int32_t end = p + lo;
        if (end < n) {
            // Back to just after the last blank among the characters up to lo.
            const int32_t last = std::min<int32_t>(lo, int32_t(measured.size()) - 1);
            for (int32_t i = last; i >= 0; --i)
                if (measured[size_t(i)] == ' ') {
                    end = p + i + 1;
                    break;
                }
        }
        // Each break starts the next cell's piece; text still left after the last cell gets no
        // break and is not drawn.
        breaks.push_back(int16_t(end));
        p = end;
    }
    return breaks;
}

void NodePainter::DrawNodeText(Task& task, Point centre)
{
    if (shape_ < 0 || shape_ >= node_shapes::kDrawn)
        return;
    pane_.ChangeBrushByIndex(kNoBrush);
    pane_.ChangePenByIndex(kBlackPen);
    // Covers a call before any zoom was set, since the zoom methods are what otherwise fill in the
    // font.
    if (!font_)
        font_ = format_.GetFont();
    pane_.SelectFont(font_);
    const NodeFormat::CellRow& fields = format_.fields[size_t(shape_)];
    const NodeFormat::CellRow& justifications = format_.justifications[size_t(shape_)];
    const int16_t left = ScaledPixels(2);
    const int16_t right = ScaledPixels(1);
    // Wrapping and printing both take their area from here, so a piece is measured against the
    // same width it is printed in.
    const auto printArea = [&](int16_t cell, NodeFieldBox& area) {
        if (!FieldCellRect(area, centre, cell, task))
            return false;
        area.left = int16_t(area.left + left);
        area.right = int16_t(area.right - right);
        return true;
    };
    const auto print = [&](const std::string& text, int16_t cell) {
        NodeFieldBox area;
        if (!printArea(cell, area) || area.right <= area.left || area.top <= area.bottom)
            return;
        const Rectangle rect(area.left, area.bottom, int16_t(area.right - area.left), int16_t(area.top - area.bottom));
        pane_.TextPrintInRect(String(text.c_str()), rect, justifications[size_t(cell)], kAlignBottom, true);
    };
    const int16_t cells = std::min<int16_t>(int16_t(lines_ * 3), NodeFormat::kCells);
    for (int16_t cell = 0; cell < cells; ++cell) {
        if (!IsCellShown(cell))
            continue;
        const int16_t field = fields[size_t(cell)];
        const std::string text = NodeFieldText(task, field);
        if (!FlowsThroughCells(field)) {
            print(text, cell);
            continue;
        }
        // The list holds at least the present cell, which is shown and has this field, so front()
        // below is valid.
        std::vector<int16_t> flow;
        for (int16_t other = 0; other < cells; ++other)
            if (IsCellShown(other) && fields[size_t(other)] == field)
                flow.push_back(other);
        if (flow.front() < cell)
            continue;  // drawn with its first cell
        if (flow.size() < 2) {
            print(text, cell);
            continue;
        }
        std::vector<int16_t> widths;
        for (const int16_t c : flow) {
            NodeFieldBox area;
            widths.push_back(printArea(c, area) ? int16_t(std::max(0, area.right - area.left)) : int16_t(0));
        }
        const std::vector<int16_t> breaks = WrapText(text, widths);
        int32_t from = 0;
        for (size_t i = 0; i < breaks.size() && i < flow.size(); ++i) {
            // Breaks of 8 and 13 print characters 0 to 7 in the first cell and 8 to 12 in the
            // second.
            print(text.substr(size_t(from), size_t(breaks[i] - from)), flow[i]);
            from = breaks[i];
        }
    }
    // The node font does not stay selected in the pane after the text is done.
    pane_.ChangeFont(Font());
}
