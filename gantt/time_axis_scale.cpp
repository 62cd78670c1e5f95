/*
 * Turns the bands and grid spacing stored for one scale into the measures the bar is laid out
 * with. The nominal lengths, taken from the global work lengths, only rank the bands; once
 * FinestBand has picked the shortest, MinutesPerPixel measures that band's unit on the calendar
 * itself. Nothing is cached, so each call follows the settings and preferences of that moment.
 */
#include "gantt/time_axis_scale.h"

#include "calendar/calendar.h"
#include "frame/services/frame_services.h"
#include "model/project.h"
#include "model/project_list.h"

namespace {

// Guards the lookups by scale in the settings tables; it must be asked before indexing.
bool ValidScale(int16_t scale) { return scale >= 0 && scale < TimeAxisSettings::kScaleCount; }

}  // namespace

int16_t BandsShown(const TimeAxisSettings& settings, int16_t scale, std::array<int16_t, 3>& bands)
{
    int16_t count = 0;
    if (!ValidScale(scale))
        return 0;
    for (int16_t band = 0; band < TimeAxisSettings::kBandCount; ++band) {
        const int16_t unit = settings.Band(band, scale).unit;
        // A unit outside Hour to Year hides the band. Entries of bands past the returned count are
        // not written.
        if (unit >= TimeUnitHour && unit <= TimeUnitYear)
            bands[size_t(count++)] = band;
    }
    return count;
}

int64_t NominalBandLength(const BandSpec& band)
{
    const GlobalPreferences& preferences = GetGlobalPreferences();
    int64_t unitLength = 0;
    switch (band.unit) {
    case TimeUnitHour:
        unitLength = 60;
        break;
    case TimeUnitDay:
        unitLength = preferences.workPerDay;
        break;
    case TimeUnitWeek:
        unitLength = preferences.workPerWeek;
        break;
    case TimeUnitMonth:
        unitLength = preferences.workPerMonth;
        break;
    case TimeUnitQuarter:
        unitLength = 3 * int64_t(preferences.workPerMonth);
        break;
    case TimeUnitYear:
        unitLength = 12 * int64_t(preferences.workPerMonth);
        break;
    default:
        return 0;
    }
    return unitLength * band.interval;
}

int16_t FinestBand(const TimeAxisSettings& settings, int16_t scale)
{
    if (!ValidScale(scale))
        return -1;
    // Since the search starts from 100 nominal years, a band that long or longer is not chosen,
    // and the strict comparison keeps the earlier of two equal bands.
    int64_t reference = kReferenceYears * 12 * int64_t(GetGlobalPreferences().workPerMonth);
    int16_t finest = -1;
    for (int16_t band = 0; band < TimeAxisSettings::kBandCount; ++band) {
        const int64_t length = NominalBandLength(settings.Band(band, scale));
        if (length > 0 && length < reference) {
            reference = length;
            finest = band;
        }
    }
    return finest;
}

double MinutesPerPixel(const TimeAxisSettings& settings, int16_t scale, const Calendar& calendar, int16_t mWidth)
{
    const bool overtime = settings.useOvertime != 0;
    const int16_t finest = FinestBand(settings, scale);
    double cellMinutes = 0;
    if (finest < 0) {
        cellMinutes = double(calendar.MinutesPerUnit(TimeUnitYear, overtime)) * kReferenceYears;
    } else {
        const BandSpec& band = settings.Band(finest, scale);
        cellMinutes = double(calendar.MinutesPerUnit(band.unit, overtime)) * band.interval;
    }
    const double spacing = ValidScale(scale) && settings.gridSpacing[size_t(scale)] > 0
                               ? settings.gridSpacing[size_t(scale)]
                               : TimeAxisSettings::DefaultGridSpacing()[TimeUnitDay];
    // A 480-minute cell at spacing 2 with an "M" 10 pixels wide gives 480 / 20 = 24 minutes per
    // pixel. A width of 0 or less counts as 1 to avoid a division by zero.
    return cellMinutes / (spacing * (mWidth > 0 ? mWidth : 1));
}

int16_t BandHeight(int16_t gHeight) { return int16_t(gHeight + 4); }

int16_t CalendarBarHeight(const TimeAxisSettings& settings, int16_t scale, int16_t gHeight)
{
    std::array<int16_t, 3> bands{};
    // With a "G" of 11 pixels a row takes 15, so three bands shown give 45.
    return int16_t(BandsShown(settings, scale, bands) * BandHeight(gHeight));
}

DateTime DateLineDate(const TimeAxisSettings& settings)
{
    switch (settings.dateLineMode) {
    case DateLineToday:
        return TodayAsDateMinutes();
    case DateLineAsOfDate: {
        const ProjectList* projects = OpenProjects();
        return projects && projects->active ? projects->active->asOfDate : DateTime(-1);
    }
    case DateLineSpecified:
        return settings.dateLineDate;
    default:
        return -1;
    }
}
