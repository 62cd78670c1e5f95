// The calendar bar of a time-scaled pane: up to three rows (bands) of time periods, each
// divided at the boundaries of its unit and labelled by its label format. The bar owns the
// mapping between dates and pixels (working minutes of the axis calendar over minutes per
// pixel, so non-working time takes no room), keeps the scroll range of dates in its settings,
// gives the period boundaries the charts draw and snap to, and repaints itself when the scale,
// the fonts or the projects change.
#pragma once

#include <array>
#include <cstdint>

#include "calendar/date_time.h"
#include "draw/child_pane.h"
#include "gantt/services/time_axis_settings.h"

class Calendar;

// The most periods one walk over the boundaries takes: a calendar that never moves forward
// (no working time, or the end of the time axis) must not hang painting or stepping.
inline constexpr int32_t kMostBoundaries = 32767;

class TimeAxis : public ChildPane {
public:
    // rowsDownward: band 0 is the top row and further bands go downward (the bar below its
    // chart); otherwise band 0 is the bottom row (the bar above its chart). ownerSurface: the
    // page the bar is drawn on when printing, null on the screen.
    TimeAxis(::Window* parent, ChangeNode* parentNode, TimeAxisSettings& settings, bool rowsDownward, bool compact,
             DrawSurface* ownerSurface = nullptr, bool viewBar = true);
    ~TimeAxis() override;

    TimeAxisSettings& Settings() const { return settings_; }
    void SetCompact(bool compact);
    bool IsCompact() const { return compact_ != 0; }

    // Copies the scale's grid spacing and bands; true when the number of bands shown changed.
    bool ApplyScale(int16_t scale);
    // ApplyScale of the scale in use, then minutes per pixel again.
    bool ApplySettings();
    // The band height and minutes per pixel measured again in the bar's font on the device the
    // bar draws on now (a printed bar that moved from a window onto the printer's pages).
    void MeasureOnDevice();
    // The preview's own bands and spacing, as the time-scale page edits them.
    const BandSpec& Band(int16_t band) const { return bands_[size_t(band)]; }
    void SetBand(int16_t band, const BandSpec& entry);
    double GridSpacing() const { return gridSpacing_; }
    void SetGridSpacing(double spacing);
    // Stores the scale in use in the settings.
    void SetScale(int16_t scale);
    // Stores the bar's grid spacing and bands as the scale's.
    void StoreScale(int16_t scale) const;
    // The smallest unit among the bands shown; Year when none is shown.
    int16_t SmallestUnitBand() const;

    int16_t BandCount() const;
    // The finest band (0-2) with its interval and unit; -1 (interval 1, unit Year) for none.
    int16_t FinestBand(int16_t& interval, int16_t& unit) const;
    int16_t BandHeight() const { return bandHeight_; }
    double MinutesPerPixel() const { return minutesPerPixel_; }
    bool Overtime() const { return settings_.useOvertime != 0; }
    // The settings' calendar, else the active project's, else "Default".
    const Calendar& AxisCalendar() const;

    // x of a date, counted from the range start: working minutes over minutes per pixel,
    // truncated.
    int32_t XFromRangeStart(DateTime date) const;

    DateTime PeriodStart(DateTime date, int16_t band) const;
    // The boundary of the band at or before the date (the first visible date for -1).
    DateTime FirstBoundary(int16_t band, DateTime date = -1) const;
    // The boundary after a boundary; not later when the calendar cannot move on.
    DateTime NextBoundary(int16_t band, DateTime boundary) const;
    // The boundaries of the finest band from the one at or before from to the first one after
    // to, with their x relative to from. maxCount > 0 stores at most maxCount entries after
    // entry 0; 0 or less stores nothing. Answers the index of the last entry.
    int32_t Boundaries(DateTime from, DateTime to, int32_t maxCount, DateTime* dates, int32_t* xs) const;
    DateTime SnapDate(DateTime date) const;
    // The date a period from the boundary is labelled with: the start of the hour that holds
    // its first working minute.
    DateTime LabelDate(DateTime boundary) const;
    // The date that many working minutes later (earlier for a negative amount), at least 0.
    DateTime MoveWorking(DateTime date, int32_t minutes) const;

    // The range of the counted projects; on the screen with room before and after it to scroll.
    void RangeFromProjects();
    // The range of the counted projects alone, as printed pages show it on any surface (the
    // print preview draws on the screen).
    void PageRangeFromProjects();
    void UpdateRange(bool clampFirst);
    void SetFirstVisible(DateTime date);
    // The first visible date may not pass this: one bar width before the end of the time axis.
    DateTime LatestLeftEdge() const;
    // The range a printed graph spans: the dates of the projects the graph sums (the active
    // one, or every open one with allProjects, as the graph chart's AllProjects says).
    void GraphPrintRange(bool allProjects);
    // The counted projects' dates from the first start to the last finish (with the floats and
    // baselines shown), today when there is no project.
    void ProjectsRange(DateTime& rangeStart, DateTime& rangeEnd);

    double SuggestSpacing();
    bool UsesReferenceLabels() const;
    bool UsesProjectLabels() const;

    // Lays out and draws the whole bar on its surface.
    void PaintBands();

    // Labels drawn by the last PaintBands, band by band (for the charts and for tests).
    int32_t LabelsDrawn(int16_t band) const { return labelsDrawn_[size_t(band)]; }

    long MouseButtonDblClk(const MouseEvt& event) override;
    long ReSize(const ReSizeEvt& event) override;
    long Expose(const ExposeEvt& event) override;
    void Notify(const ChangeRecord& record) override;

    // What a double click on a view bar opens: the Preferences dialog of the current view type
    // at its time-axis page. The frame installs it; unset, the click does nothing.
    static void SetPreferencesOpener(void (*opener)());

private:
    enum class Align : int16_t { Left = 0, Right = 1, Centre = 2 };

    void SetBackgroundBrush();
    void PlaceEdges();
    // The settings' font for a view bar, the default face 8 point bold for the preview.
    FontEntry* BarFont() const;
    void MeasureBandHeight();
    void RecomputeMinutesPerPixel();
    void TakeProjectDates();
    bool OnScreen() const;
    int16_t ClampedX(DateTime date, int32_t x0) const;
    bool DrawLabel(int16_t band, Align align, bool mustFit, int16_t x, int16_t nextX, int16_t rowBottom,
                   DateTime boundary);
    void PaintBand(int16_t band, int16_t rowBottom, bool first, int32_t x0);
    int16_t TextMargin();

    TimeAxisSettings& settings_;
    double minutesPerPixel_ = 1;
    double gridSpacing_ = 1;
    std::array<BandSpec, 3> bands_{};
    uint8_t compact_ = 0;
    uint8_t rowsDownward_ = 0;
    uint8_t viewBar_ = 1;
    int16_t bandHeight_ = 0;
    Point origin_;
    Point extent_;
    DateTime projectStart_ = -1;
    DateTime projectFinish_ = -1;
    uint8_t paintPending_ = 0;
    DateTime lastFirstDate_ = -1;
    std::array<int32_t, 3> labelsDrawn_{};
};
