/*
 * Keeps a time axis bar: it maps dates to pixels by working minutes, finds the period boundaries
 * of each band and paints their labels and ticks. The bar works on its own copy of the bands and
 * grid spacing, loaded from the settings by ApplyScale, while the visible date and range live in
 * the settings record it refers to. Bands, font and calendar determine the minutes per pixel, on
 * which positions and range margins depend, so these must be in place before
 * RecomputeMinutesPerPixel, and that before any range or painting work. Notify turns application
 * changes into new measurements and repaints.
 */
#include "gantt/time_axis.h"

#include <algorithm>
#include <cmath>

#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "core/change_codes.h"
#include "core/numeric.h"
#include "draw/font_pool.h"
#include "draw/gantt_fonts.h"
#include "frame/services/frame_services.h"
#include "gantt/counted_projects.h"
#include "gantt/services/gantt_preferences.h"
#include "gantt/time_axis_scale.h"
#include "gantt/time_scale_labels.h"
#include "model/project.h"
#include "model/project_list.h"
#include "platform/user/user.h"

namespace {

constexpr int16_t kNormalBackgroundBrush = 13;
constexpr int16_t kCompactBackgroundBrush = 0;
constexpr int16_t kPreviewFillBrush = 2;
constexpr int16_t kBandBrush = 14;
constexpr int16_t kLinePen = 1;
constexpr int16_t kTextPen = 0;

// One opener is shared by all bars. It stays null until set, so the double click handler tests it
// first.
void (*preferencesOpener)() = nullptr;

// A unit outside this range hides the band. The test relies on the unit constants running in order
// from hour to year.
bool IsShownUnit(int16_t unit) { return unit >= TimeUnitHour && unit <= TimeUnitYear; }

int32_t TruncateToInt(double value)
{
    // The negated comparison also catches NaN, and converting a double outside the integer range
    // would be undefined. The lower limit is -2147483647 so that the result can be negated, as
    // LatestLeftEdge does.
    if (!(value > -2147483647.0))
        return -2147483647;
    if (value > 2147483647.0)
        return 2147483647;
    return int32_t(value);
}

const Calendar& FallbackCalendar()
{
    // Static, because callers keep a reference to the result.
    static const Calendar standard("Default");
    if (CalendarLibrary* library = RegisteredCalendarLibrary())
        if (const Calendar* calendar = library->DefaultCalendar())
            return *calendar;
    return standard;
}

bool HasCountedProject(bool allProjects)
{
    bool any = false;
    ForEachCountedProject(allProjects, [&](Project&) { any = true; });
    return any;
}

int16_t MainWindowWidth(int16_t fallback)
{
    const win::HWND main = GetFrameServices().mainWindow;
    if (!main)
        return fallback;
    win::RECT rect{};
    win::GetClientRect(main, &rect);
    return int16_t(rect.right - rect.left);
}

}  // namespace

void TimeAxis::SetPreferencesOpener(void (*opener)()) { preferencesOpener = opener; }

TimeAxis::TimeAxis(::Window* parent, ChangeNode* parentNode, TimeAxisSettings& settings, bool rowsDownward,
                   bool compact, DrawSurface* ownerSurface, bool viewBar)
    : ChildPane(parent, parentNode, 1, ownerSurface), settings_(settings)
{
    compact_ = compact ? 1 : 0;
    rowsDownward_ = rowsDownward ? 1 : 0;
    // The bands must be loaded before the measurements below, which read them.
    ApplyScale(settings_.CalScale);
    // BarFont chooses by this flag, so it has to be set before the band height and scale are
    // measured.
    viewBar_ = viewBar ? 1 : 0;
    EnableBorder(false);
    SetBackgroundBrush();
    MeasureBandHeight();
    RecomputeMinutesPerPixel();
    // A first visible date of -1 means none has been chosen yet; UpdateRange then derives one from
    // the projects.
    if (settings_.firstVisibleDate == -1)
        UpdateRange(true);
}

TimeAxis::~TimeAxis() = default;

// Printed pages and metafiles count as off screen: they skip the background, scroll limits and
// window margins.
bool TimeAxis::OnScreen() const { return !IsPrinter() && !IsMetafile(); }

void TimeAxis::SetBackgroundBrush()
{
    if (OnScreen())
        ChangeBackground(GetBrush(compact_ ? kCompactBackgroundBrush : kNormalBackgroundBrush));
}

void TimeAxis::SetCompact(bool compact)
{
    compact_ = compact ? 1 : 0;
    SetBackgroundBrush();
}

bool TimeAxis::ApplyScale(int16_t scale)
{
    const int16_t before = BandCount();
    // An unusable scale falls back to days for this bar, but the stored CalScale is left as it is.
    if (scale < 1 || scale >= TimeAxisSettings::kScaleCount)
        scale = TimeUnitDay;
    gridSpacing_ = settings_.gridSpacing[size_t(scale)];
    for (int16_t band = 0; band < TimeAxisSettings::kBandCount; ++band)
        bands_[size_t(band)] = settings_.Band(band, scale);
    // The result tells whether the number of shown bands changed, since the bar's height depends
    // on it. The minutes per pixel are not renewed here; callers do that next.
    return BandCount() != before;
}

bool TimeAxis::ApplySettings()
{
    const bool changed = ApplyScale(settings_.CalScale);
    RecomputeMinutesPerPixel();
    return changed;
}

void TimeAxis::MeasureOnDevice()
{
    // Text sizes depend on the device, so both the band height and the pixel scale have to be
    // measured again.
    MeasureBandHeight();
    RecomputeMinutesPerPixel();
}

void TimeAxis::SetBand(int16_t band, const BandSpec& entry)
{
    if (band < 0 || band >= TimeAxisSettings::kBandCount)
        return;
    // Changes the bar's own copy; the settings keep their bands until StoreScale is called.
    bands_[size_t(band)] = entry;
    RecomputeMinutesPerPixel();
}

void TimeAxis::SetGridSpacing(double spacing)
{
    gridSpacing_ = spacing;
    RecomputeMinutesPerPixel();
}

// Stores the choice only. The bands and pixel scale follow when ApplySettings runs.
void TimeAxis::SetScale(int16_t scale) { settings_.CalScale = scale; }

void TimeAxis::StoreScale(int16_t scale) const
{
    // Unlike ApplyScale, an unusable scale is ignored here, so the day settings are not
    // overwritten by mistake.
    if (scale < 1 || scale >= TimeAxisSettings::kScaleCount)
        return;
    settings_.gridSpacing[size_t(scale)] = gridSpacing_;
    for (int16_t band = 0; band < TimeAxisSettings::kBandCount; ++band)
        settings_.Band(band, scale) = bands_[size_t(band)];
}

int16_t TimeAxis::SmallestUnitBand() const
{
    // The result is a unit, not a band index, and is the year when no band is shown.
    int16_t smallest = TimeUnitYear;
    for (const BandSpec& band : bands_)
        if (IsShownUnit(band.unit))
            smallest = std::min(smallest, band.unit);
    return smallest;
}

int16_t TimeAxis::BandCount() const
{
    int16_t count = 0;
    for (const BandSpec& band : bands_)
        count = int16_t(count + (IsShownUnit(band.unit) ? 1 : 0));
    return count;
}

int16_t TimeAxis::FinestBand(int16_t& interval, int16_t& unit) const
{
    // The scale helpers read a settings record: hand them one holding the bar's own bands.
    TimeAxisSettings own;
    // The hour slot is just a place to put the bands; the call below has to name the same slot.
    for (int16_t band = 0; band < TimeAxisSettings::kBandCount; ++band)
        own.Band(band, TimeUnitHour) = bands_[size_t(band)];
    const int16_t finest = ::FinestBand(own, TimeUnitHour);
    // With no band shown the callers get -1 and one-year periods, which PeriodStart and
    // NextBoundary also assume for an index outside their range.
    if (finest < 0) {
        interval = 1;
        unit = TimeUnitYear;
        return -1;
    }
    interval = std::max<int16_t>(1, bands_[size_t(finest)].interval);
    unit = bands_[size_t(finest)].unit;
    return finest;
}

const Calendar& TimeAxis::AxisCalendar() const
{
    // The calendar set for the axis wins, then the active project's, then the library default. It
    // is looked up on each call, so a change takes effect without being stored here.
    if (settings_.calendar)
        return *settings_.calendar;
    if (const ProjectList* projects = OpenProjects(); projects && projects->active)
        if (const Calendar* calendar = projects->active->EffectiveCalendar())
            return *calendar;
    return FallbackCalendar();
}

FontEntry* TimeAxis::BarFont() const
{
    FontPool* pool = TheFontPool();
    if (!pool)
        return nullptr;
    // The result is null without a font pool, and callers then measure with the font currently
    // selected.
    return viewBar_ ? TimeAxisFont(*pool, settings_) : pool->FindDefaultFaceFont(8, true, false);
}

void TimeAxis::MeasureBandHeight()
{
    FontEntry* font = BarFont();
    const Dimension g = font ? TextSizeInFont(font, "G") : TextSize("G");
    bandHeight_ = ::BandHeight(g.Height());
}

void TimeAxis::RecomputeMinutesPerPixel()
{
    FontEntry* font = BarFont();
    const Dimension m = font ? TextSizeInFont(font, "M") : TextSize("M");
    TimeAxisSettings own;
    own.useOvertime = settings_.useOvertime;
    own.gridSpacing[TimeUnitHour] = gridSpacing_;
    for (int16_t band = 0; band < TimeAxisSettings::kBandCount; ++band)
        own.Band(band, TimeUnitHour) = bands_[size_t(band)];
    const double minutes = ::MinutesPerPixel(own, TimeUnitHour, AxisCalendar(), m.Width());
    // XFromRangeStart divides by this value, so a result of zero or less is replaced by 1.
    minutesPerPixel_ = minutes > 0 ? minutes : 1;
}

int32_t TimeAxis::XFromRangeStart(DateTime date) const
{
    // Distances count working minutes, not clock time: 480 working minutes at 4 minutes per pixel
    // are 120 pixels.
    const int32_t minutes = AxisCalendar().WorkingMinutesBetween(settings_.rangeStart, date, Overtime());
    return TruncateToInt(minutes / minutesPerPixel_);
}

DateTime TimeAxis::PeriodStart(DateTime date, int16_t band) const
{
    if (date < 0)
        return date;
    const int16_t unit = band >= 0 && band < 3 ? bands_[size_t(band)].unit : int16_t(TimeUnitYear);
    const DateAndTime parts = MinutesToDateTime(date);
    const int32_t day = date / MinutesPerDay;
    switch (unit) {
    case TimeUnitHour:
        // Minute 1000 becomes 960, the start of its hour.
        return date - date % 60;
    case TimeUnitDay:
        return day * MinutesPerDay;
    case TimeUnitWeek:
        return WeekStartOf(day) * MinutesPerDay;
    case TimeUnitMonth:
        return DateToDayNumber(parts.yearIndex, parts.month, 1) * MinutesPerDay;
    case TimeUnitQuarter: {
        const int16_t startMonth = std::clamp<int16_t>(settings_.StartYearOn, 1, 12);
        // Counts months since the start of the year, wrapped to 0 to 11. With a year starting in
        // April, February gives 10, and 10 % 3 = 1 goes one month back to January.
        const int16_t offset = int16_t(((parts.month - startMonth) % 12 + 12) % 12);
        const int32_t first = DateToDayNumber(parts.yearIndex, int16_t(parts.month - offset % 3), 1);
        // A day before day 0 is raised to 0 so that the result is not a negative date.
        return std::max(first, 0) * MinutesPerDay;
    }
    default:
        return DateToDayNumber(parts.yearIndex, 1, 1) * MinutesPerDay;
    }
}

DateTime TimeAxis::FirstBoundary(int16_t band, DateTime date) const
{
    // A date of -1 stands for the first visible date, which PaintBand relies on.
    if (date == -1)
        date = settings_.firstVisibleDate;
    if (band < 0 || band > 2)
        return PeriodStart(date, band);
    const BandSpec& entry = bands_[size_t(band)];
    if (entry.interval <= 1)
        return PeriodStart(date, band);
    // Longer periods are counted from a fixed base rather than from the given date, so their
    // boundaries stay put while the bar scrolls. Weeks and quarters need a base that is itself the
    // start of such a period.
    DateTime base = 0;
    if (entry.unit == TimeUnitWeek || entry.unit == TimeUnitQuarter)
        base = PeriodStart(MakeDateTime(1981, 1, 1), band);
    if (date < base)
        return 0;
    const Calendar& calendar = AxisCalendar();
    // Whole steps only: 5.4 periods after the base gives the boundary at step 5, at or before the
    // date.
    const double steps = std::trunc(calendar.TimeUnitsBetween(base, date, entry.unit, entry.interval, Overtime()));
    return calendar.AddTimeUnits(base, steps, entry.unit, entry.interval, Overtime());
}

DateTime TimeAxis::NextBoundary(int16_t band, DateTime boundary) const
{
    int16_t unit = TimeUnitYear;
    int16_t interval = 1;
    if (band >= 0 && band <= 2) {
        unit = bands_[size_t(band)].unit;
        interval = std::max<int16_t>(1, bands_[size_t(band)].interval);
    }
    // The result may fail to move on, so the loops that call this stop when it is not later than
    // the boundary passed in.
    return AxisCalendar().AddTimeUnits(boundary, 1, unit, interval, Overtime());
}

int32_t TimeAxis::Boundaries(DateTime from, DateTime to, int32_t maxCount, DateTime* dates, int32_t* xs) const
{
    // Returns the index of the last boundary, not the count. Entries 0 to maxCount can be written,
    // so both arrays need maxCount + 1 places. Without arrays the method only counts, up to
    // kMostBoundaries.
    int16_t interval = 1;
    int16_t unit = TimeUnitYear;
    const int16_t finest = FinestBand(interval, unit);
    const bool store = maxCount > 0 && dates && xs;
    const int32_t limit = store ? maxCount : kMostBoundaries;
    const int32_t xFrom = XFromRangeStart(from);
    DateTime boundary = FirstBoundary(finest, from);
    int32_t last = 0;
    if (store) {
        dates[0] = boundary;
        // Positions are relative to the from date, so the first one is zero or negative when its
        // boundary lies before that date.
        xs[0] = XFromRangeStart(boundary) - xFrom;
    }
    bool reachedEnd = boundary >= to;
    while (!reachedEnd && last < limit) {
        const DateTime next = NextBoundary(finest, boundary);
        // A boundary that does not advance would otherwise repeat until the limit.
        if (next <= boundary)
            return last;
        boundary = next;
        ++last;
        if (store) {
            dates[last] = boundary;
            xs[last] = XFromRangeStart(boundary) - xFrom;
        }
        reachedEnd = boundary >= to;
    }
    // With day boundaries at midnight, Monday 10:00 to Wednesday 00:00 gives Monday, Tuesday,
    // Wednesday and, from this step, Thursday; the result is 3.
    if (reachedEnd && last < limit) {
        // One more boundary beyond the end, so the last period is closed.
        const DateTime next = NextBoundary(finest, boundary);
        if (next > boundary) {
            ++last;
            if (store) {
                dates[last] = next;
                xs[last] = XFromRangeStart(next) - xFrom;
            }
        }
    }
    return last;
}

DateTime TimeAxis::SnapDate(DateTime date) const
{
    if (date < 0)
        return date;
    int16_t interval = 1;
    int16_t unit = TimeUnitYear;
    FinestBand(interval, unit);
    DateTime cut = date;
    // Dates are rounded down to a step finer than the finest shown unit: hours for days, days for
    // weeks and months, blocks of seven days from day 0 for quarters, and months for years. An
    // hour band leaves the date unchanged.
    switch (unit) {
    case TimeUnitDay:
        cut = date - date % 60;
        break;
    case TimeUnitWeek:
    case TimeUnitMonth:
        cut = date - date % MinutesPerDay;
        break;
    case TimeUnitQuarter:
        cut = date - date % 10080;
        break;
    case TimeUnitYear: {
        const DateAndTime parts = MinutesToDateTime(date);
        cut = DateToDayNumber(parts.yearIndex, parts.month, 1) * MinutesPerDay;
        break;
    }
    default:
        break;
    }
    const Calendar& calendar = AxisCalendar();
    const DateTime midnight = cut - cut % MinutesPerDay;
    // A cut before the day's work goes back to midnight, and one after it goes on to the next.
    // With work from 8:00 to 17:00, 7:40 becomes 0:00 and 17:25 becomes the next midnight.
    if (!calendar.HasWorkBetween(midnight, cut, Overtime()))
        return midnight;
    const DateTime nextMidnight = midnight + MinutesPerDay;
    if (!calendar.HasWorkBetween(cut, nextMidnight, Overtime()))
        return nextMidnight;
    return cut;
}

DateTime TimeAxis::LabelDate(DateTime boundary) const
{
    // One working minute forward and one minute back lands on the first working minute of the
    // period. With work starting on Monday at 8:00, a boundary on Saturday at 0:00 is labelled
    // from Monday 8:00 instead of the weekend.
    const DateTime date = AxisCalendar().AddWorkingMinutes(boundary, 1, Overtime()) - 1;
    return date < 0 ? date : date - date % 60;
}

DateTime TimeAxis::MoveWorking(DateTime date, int32_t minutes) const
{
    const Calendar& calendar = AxisCalendar();
    // The subtraction takes its count as a negative number, so minutes is passed on with its sign.
    // LatestLeftEdge follows the same convention.
    const DateTime moved = minutes >= 0 ? calendar.AddWorkingMinutes(date, minutes, Overtime())
                                        : calendar.SubtractWorkingMinutes(date, minutes, Overtime());
    return moved < 0 ? 0 : moved;
}

void TimeAxis::ProjectsRange(DateTime& rangeStart, DateTime& rangeEnd)
{
    const GanttPreferences& gantt = GetGanttPreferences();
    const bool all = gantt.allProjects != 0;
    DateTime start = TodayAsDateMinutes();
    DateTime end = start;
    if (HasCountedProject(all)) {
        // The starting values are inverted so that the first real date replaces them. Negative
        // dates count as unset and are skipped by widen.
        start = OpenDate;
        end = -1;
        auto widen = [&](DateTime from, DateTime to) {
            if (from >= 0)
                start = std::min(start, from);
            if (to >= 0)
                end = std::max(end, to);
        };
        ForEachCountedProject(all, [&](Project& project) {
            widen(project.startDate, project.finishDate);
            if (gantt.showBaseline) {
                // The baseline dates are brought up to date before they are read.
                project.UpdateBaselineRange();
                widen(project.baselineStart, project.baselineFinish);
            }
            if (gantt.showTotalFloat)
                widen(project.lateStart, project.lateFinish);
            // Only the finish matters here; -1 leaves the start alone.
            if (gantt.showFreeFloat)
                widen(-1, project.lateFinish);
        });
        // If no project supplied a start, today is used. The next test then ensures that the end
        // is not before the start.
        if (start == OpenDate)
            start = TodayAsDateMinutes();
        if (end < start)
            end = start;
    }
    rangeStart = start;
    rangeEnd = end;
}

void TimeAxis::PageRangeFromProjects() { ProjectsRange(settings_.rangeStart, settings_.rangeEnd); }

void TimeAxis::RangeFromProjects()
{
    DateTime start = 0;
    DateTime end = 0;
    ProjectsRange(start, end);
    // Off screen the range is exactly that of the projects, without scroll margins.
    if (!OnScreen()) {
        settings_.rangeStart = start;
        settings_.rangeEnd = end;
        return;
    }
    int16_t interval = 1;
    int16_t unit = TimeUnitYear;
    const int16_t finest = FinestBand(interval, unit);
    // The window's width in working minutes. The main window is measured because the bar itself
    // may not have its size yet; the bar's width is the fallback.
    const double width = double(MainWindowWidth(GetSize().Width())) * minutesPerPixel_;
    if (settings_.firstVisibleDate == -1)
        settings_.firstVisibleDate = PeriodStart(MoveWorking(start, TruncateToInt(-0.1 * width)), finest);
    // For 1000 pixels at 2 minutes each, the width is 2000 minutes: the range starts 1000 before
    // the projects, while a fresh view starts 200 before. The range end limits the left edge, so
    // pulling it back by 200 keeps the last stretch of work in view.
    settings_.rangeStart = PeriodStart(MoveWorking(start, TruncateToInt(-0.5 * width)), finest);
    settings_.rangeEnd = MoveWorking(end, TruncateToInt(-0.1 * width));
}

DateTime TimeAxis::LatestLeftEdge() const
{
    const int32_t minutes = TruncateToInt(double(GetSize().Width()) * minutesPerPixel_);
    // Leaves one bar width of working time before FarDate, so the right edge does not run past it.
    const DateTime latest = AxisCalendar().SubtractWorkingMinutes(FarDate, -minutes, Overtime());
    return latest < 0 ? 0 : latest;
}

void TimeAxis::UpdateRange(bool clampFirst)
{
    if (!OnScreen())
        return;
    // This must come first: it fills in an unset first visible date and rebuilds the range that
    // the limits below cut down.
    RangeFromProjects();
    const DateTime latest = LatestLeftEdge();
    settings_.rangeEnd = std::min(settings_.rangeEnd, latest);
    settings_.firstVisibleDate = std::min(settings_.firstVisibleDate, latest);
    // The inner maximum is needed because the range end may lie before its start, and std::clamp
    // requires ordered limits.
    if (clampFirst)
        settings_.firstVisibleDate = std::clamp(settings_.firstVisibleDate, settings_.rangeStart,
                                                std::max(settings_.rangeStart, settings_.rangeEnd));
}

void TimeAxis::SetFirstVisible(DateTime date)
{
    // An unchanged date sends no message and causes no repaint.
    if (date == settings_.firstVisibleDate)
        return;
    settings_.firstVisibleDate = date;
    if (!OnScreen())
        return;
    const DateTime latest = LatestLeftEdge();
    // Past the latest left edge both values are held there; past the range end the range grows to
    // include the date. Otherwise the range is rebuilt, without pulling the chosen date into it.
    if (date > latest) {
        settings_.firstVisibleDate = latest;
        settings_.rangeEnd = latest;
    } else if (date > settings_.rangeEnd) {
        settings_.rangeEnd = date;
    } else {
        UpdateRange(false);
    }
    BroadcastChange(this, change_codes::kCalendarBarScaleChanged);
}

void TimeAxis::GraphPrintRange(bool all)
{
    int16_t interval = 1;
    int16_t unit = TimeUnitYear;
    const int16_t finest = FinestBand(interval, unit);
    // With no project to count, the range runs from the start of today's finest period to today.
    if (!HasCountedProject(all)) {
        const DateTime today = TodayAsDateMinutes();
        settings_.rangeStart = FirstBoundary(finest, today);
        settings_.rangeEnd = today;
        return;
    }
    DateTime earliest = OpenDate;
    DateTime latest = -1;
    ForEachCountedProject(all, [&](Project& project) {
        // Baselines are included here whatever the display preferences say, unlike in
        // ProjectsRange.
        project.UpdateBaselineRange();
        for (const DateTime start : {project.startDate, project.baselineStart})
            if (start >= 0)
                earliest = std::min(earliest, start);
        // No test for unset dates is needed: latest starts at -1, so a finish of -1 changes
        // nothing.
        for (const DateTime finish : {project.finishDate, project.baselineFinish})
            latest = std::max(latest, finish);
    });
    if (earliest == OpenDate)
        earliest = TodayAsDateMinutes();
    // The start is moved back to a boundary so that the print begins with a whole period.
    settings_.rangeStart = FirstBoundary(finest, earliest);
    settings_.rangeEnd = std::max(latest, earliest);
}

double TimeAxis::SuggestSpacing()
{
    int16_t interval = 1;
    int16_t unit = TimeUnitYear;
    const int16_t finest = FinestBand(interval, unit);
    const int16_t code = finest >= 0 ? bands_[size_t(finest)].format : kEmptyLabelFormat;
    const String sample = MakeTimeScaleLabel(code, MakeDateTime(1992, 9, 23, 12), settings_.StartYearOn, projectStart_,
                                             projectFinish_, settings_.ReferenceDate, &AxisCalendar());
    FontEntry* font = BarFont();
    const int32_t labelWidth = (font ? TextSizeInFont(font, sample) : TextSize(sample)).Width();
    const int32_t mWidth = std::max<int32_t>(1, (font ? TextSizeInFont(font, "M") : TextSize("M")).Width());
    // Rounds the label width to whole M widths and adds one for space: a label of 50 pixels and an
    // M of 8 give 54 / 8 = 6, plus 1, so 7.
    return double(int32_t(labelWidth + 0.5 * mWidth) / mWidth + 1);
}

bool TimeAxis::UsesReferenceLabels() const
{
    for (const BandSpec& band : bands_)
        if (band.format == 8 || band.format == 19 || band.format == 31 || band.format == 40 || band.format == 50)
            return true;
    return false;
}

bool TimeAxis::UsesProjectLabels() const
{
    // Notify repaints for changed project dates only when a band uses one of these codes, so a new
    // label format that shows project dates has to be added here.
    static constexpr int16_t kCodes[] = {6, 7, 17, 18, 29, 30, 38, 39, 48, 49};
    for (const BandSpec& band : bands_)
        if (std::find(std::begin(kCodes), std::end(kCodes), band.format) != std::end(kCodes))
            return true;
    return false;
}

void TimeAxis::TakeProjectDates()
{
    // Without an active project, labels are based on the axis range instead. Notify later compares
    // the active project's dates with the values kept here.
    const ProjectList* projects = OpenProjects();
    if (projects && projects->active) {
        projectStart_ = projects->active->startDate;
        projectFinish_ = projects->active->finishDate;
    } else {
        projectStart_ = settings_.rangeStart;
        projectFinish_ = settings_.rangeEnd;
    }
}

int16_t TimeAxis::TextMargin()
{
    if (OnScreen())
        return 2;
    // Two hundredths of an inch, but at least 2 pixels: 600 pixels per inch gives 12.
    return int16_t(std::max(2, 2 * GetPixelsPerInch().Y() / 100));
}

int16_t TimeAxis::ClampedX(DateTime date, int32_t x0) const
{
    // Both the offset and the final sum are limited to 16 bits, so a far date stops at the end of
    // the coordinate range instead of wrapping to the other side.
    return ClampToShort(origin_.X() + int32_t(ClampToShort(XFromRangeStart(date) - x0)));
}

bool TimeAxis::DrawLabel(int16_t band, Align align, bool mustFit, int16_t x, int16_t nextX, int16_t rowBottom,
                         DateTime boundary)
{
    const Calendar& calendar = AxisCalendar();
    const String text = MakeTimeScaleLabel(bands_[size_t(band)].format, LabelDate(boundary), settings_.StartYearOn,
                                           projectStart_, projectFinish_, settings_.ReferenceDate, &calendar);
    // An empty label counts as not drawn, which lets PaintBand try its other placements.
    if (text.Length() == 0)
        return false;
    const int32_t available = int32_t(nextX) - x - 4;
    if (mustFit) {
        const int32_t width = TextSize(text).Width();
        if (width > available)
            return false;
        // With x = 10 and nextX = 60 there are 46 pixels available. A label of 30 starts at 10 on
        // the left, 26 on the right and 18 in the centre.
        int32_t start = x;
        if (align == Align::Right)
            start = x + available - width;
        else if (align == Align::Centre)
            start = x + available / 2 - width / 2;
        const int32_t left = origin_.X();
        const int32_t right = extent_.X();
        // A left-aligned label must lie wholly inside the bar; for the other alignments only its
        // start is tested.
        if (align == Align::Left && (start < left || start + width >= right))
            return false;
        if (align == Align::Right && start >= right)
            return false;
        if (align == Align::Centre && (start <= left || start >= right))
            return false;
    }
    const int16_t margin = TextMargin();
    const int32_t width = int32_t(nextX) - margin - (x + margin);
    // Even a label that need not fit is skipped when the margins leave no room.
    if (width <= 0)
        return false;
    ChangePenByIndex(kTextPen);
    TextPrintInRect(text, Rectangle(int16_t(x + margin), rowBottom, int16_t(width), bandHeight_), int16_t(align), 2,
                    true);
    // The caller draws its next tick with this pen.
    ChangePenByIndex(kLinePen);
    return true;
}

void TimeAxis::PaintBand(int16_t band, int16_t rowBottom, bool first, int32_t x0)
{
    const bool screen = OnScreen();
    const Align barAlign = compact_ ? Align::Left : Align::Centre;
    const int16_t nearEdge = rowsDownward_ ? int16_t(rowBottom + bandHeight_ - 1) : rowBottom;
    if (!compact_) {
        MoveTo(Point(origin_.X(), nearEdge));
        LineTo(Point(extent_.X(), nearEdge));
    }
    // In compact form only the first shown band has ticks, and they are a third of its height.
    const bool ticks = !compact_ || first;
    const int16_t tickHeight = compact_ ? int16_t(bandHeight_ / 3) : bandHeight_;
    const int16_t tickFrom = rowsDownward_ ? int16_t(rowBottom + bandHeight_ - tickHeight) : rowBottom;
    int32_t drawn = 0;
    // This boundary usually lies left of the visible edge, which is why the first period gets
    // special treatment below.
    DateTime boundary = FirstBoundary(band);
    int16_t x = ClampedX(boundary, x0);
    DateTime firstBoundary = -1;
    int16_t firstNextX = 0;
    DateTime secondBoundary = -1;
    int16_t secondX = 0;
    int32_t period = 0;
    // The count limits the walk when periods are so narrow, or positions so clamped, that x hardly
    // moves.
    while (x <= extent_.X() && period < kMostBoundaries) {
        const DateTime next = NextBoundary(band, boundary);
        if (next <= boundary)
            break;
        const int16_t nextX = ClampedX(next, x0);
        bool done = false;
        if (period == 0) {
            firstBoundary = boundary;
            firstNextX = nextX;
        } else if (period == 1) {
            secondBoundary = boundary;
            secondX = x;
        }
        // On screen the first label must fit in its place, as scrolling may have cut its period.
        // Printed bars treat it like the others.
        if (period == 0 && screen) {
            done = DrawLabel(band, barAlign, true, x, nextX, rowBottom, boundary);
            if (!done && !compact_) {
                // The part on the screen is taken as the period; what still does not fit is
                // shown by its end.
                const int16_t visibleStart = std::max(x, origin_.X());
                done = DrawLabel(band, Align::Left, true, visibleStart, nextX, rowBottom, boundary) ||
                       DrawLabel(band, Align::Right, false, visibleStart, nextX, rowBottom, boundary);
            }
        } else {
            done = DrawLabel(band, barAlign, false, x, nextX, rowBottom, boundary);
        }
        drawn += done ? 1 : 0;
        // The tick is drawn at the end of the period, so the boundary the walk started from gets
        // none.
        x = nextX;
        boundary = next;
        if (ticks) {
            MoveTo(Point(x, tickFrom));
            LineTo(Point(x, int16_t(tickFrom + tickHeight)));
        }
        ++period;
    }
    // The second period was already tried at its own width; here it may use the space up to the
    // bar's right end.
    if (drawn == 0 && screen && firstBoundary >= 0) {
        // Nothing showed: the first period from the visible left edge, else the second period
        // up to the bar's end.
        if (DrawLabel(band, Align::Left, true, origin_.X(), firstNextX, rowBottom, firstBoundary))
            drawn = 1;
        else if (secondBoundary >= 0 &&
                 DrawLabel(band, Align::Left, false, secondX, extent_.X(), rowBottom, secondBoundary))
            drawn = 1;
    }
    labelsDrawn_[size_t(band)] = drawn;
}

void TimeAxis::PaintBands()
{
    // The edges follow the bar's size and band count, also on a page that never got a size
    // message.
    PlaceEdges();
    TakeProjectDates();
    // The device or calendar may have changed since the last measurement, and the position of the
    // left edge below depends on this scale.
    RecomputeMinutesPerPixel();
    FontEntry* font = BarFont();
    // DrawLabel measures and prints with the selected font, so it has to be selected before the
    // bands are painted.
    if (font)
        SelectFont(font);
    ChangePenByIndex(kLinePen);
    if (!viewBar_) {
        ChangeBrushByIndex(kPreviewFillBrush);
        PaintRectangle(CanvasRect(), Outline);
    }
    const int32_t x0 = XFromRangeStart(settings_.firstVisibleDate);
    ChangeBrushByIndex(kBandBrush);
    if (compact_) {
        const int16_t y = rowsDownward_ ? int16_t(origin_.Y() - 2) : int16_t(origin_.Y() + 1);
        MoveTo(Point(origin_.X(), y));
        LineTo(Point(extent_.X(), y));
    }
    // Hidden bands are skipped below, so their counts must be cleared here.
    labelsDrawn_ = {};
    int16_t row = 0;
    for (int16_t band = 0; band < TimeAxisSettings::kBandCount; ++band) {
        // The row number does not advance for a hidden band, so no gap is left.
        if (!IsShownUnit(bands_[size_t(band)].unit))
            continue;
        // Two bands of height 16 in a downward bar put the origin at 32 and the rows at 16 and 0;
        // otherwise the rows start at 0 and 16.
        const int16_t rowBottom =
            rowsDownward_ ? int16_t(origin_.Y() - (row + 1) * bandHeight_) : int16_t(origin_.Y() + row * bandHeight_);
        PaintBand(band, rowBottom, row == 0, x0);
        ChangePenByIndex(kLinePen);
        ++row;
    }
}

long TimeAxis::MouseButtonDblClk(const MouseEvt&)
{
    if (viewBar_ && preferencesOpener)
        preferencesOpener();
    return 0;
}

void TimeAxis::PlaceEdges()
{
    // The height depends on the band count and band height, so the edges go stale when either
    // changes. Both points share one height and mark the left and right ends.
    const int16_t height = rowsDownward_ ? int16_t(BandCount() * bandHeight_) : int16_t(0);
    origin_ = Point(0, height);
    extent_ = Point(CanvasRect().Width(), height);
}

long TimeAxis::ReSize(const ReSizeEvt&)
{
    PlaceEdges();
    RePaint();
    return 0;
}

long TimeAxis::Expose(const ExposeEvt&)
{
    if (!IsPaintEnabled()) {
        // Remembers the skipped paint so that the message that enables painting again can make up
        // for it.
        paintPending_ = 1;
        return 0;
    }
    paintPending_ = 0;
    PaintBands();
    lastFirstDate_ = settings_.firstVisibleDate;
    return 0;
}

void TimeAxis::Notify(const ChangeRecord& record)
{
    switch (record.code) {
    case change_codes::kActiveProjectChanged:
    case change_codes::kCalendarsChanged:
    case change_codes::kGlobalPreferencesChanged:
    case change_codes::kDisplayMetricsChanged:
        RePaint();
        return;
    case change_codes::kPrinterSetup:
    case change_codes::kSeveralFontsChanged:
    case change_codes::kTimeAxisFontsChanged:
        // The rows are placed by the band height, so it has to be measured before the repaint.
        MeasureBandHeight();
        RePaint();
        return;
    // SetFirstVisible sends this code after moving the left edge.
    case change_codes::kCalendarBarScaleChanged:
        RePaint();
        Update();
        return;
    case change_codes::kPreferenceFileLoaded:
        // The new file may hold other bands and spacing, so they are copied into the bar before it
        // is redrawn.
        ApplySettings();
        RePaint();
        return;
    case change_codes::kPaintEnabled:
        if (paintPending_)
            RePaint();
        return;
    default:
        break;
    }
    // Other changes matter only if they moved the active project's dates and a band shows them.
    // The kept dates are renewed with the repaint, so the same change does not cause a second one.
    const ProjectList* projects = OpenProjects();
    if (!projects || !projects->active || !UsesProjectLabels())
        return;
    if (projects->active->startDate != projectStart_ || projects->active->finishDate != projectFinish_) {
        projectStart_ = projects->active->startDate;
        projectFinish_ = projects->active->finishDate;
        RePaint();
    }
}
