// The time-axis page of the Preferences dialog driven as a user would on the headless screen:
// the units, intervals and grid width checked as they are left, the label formats widening the
// grid, the scale in use taken from the finest row on OK or Apply, the calendar, overtime and
// date-line choices, and Cancel leaving the run's time axis untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "calendar/calendar.h"
#include "calendar/date_text.h"
#include "calendar/date_time.h"
#include "core/change_codes.h"
#include "frame/view_types.h"
#include "gantt/time_axis.h"
#include "gantt/time_scale_labels.h"
#include "gantt/time_scale_page.h"
#include "tests/gantt/preference_page_world.h"

namespace {

namespace ids = time_scale_page_ids;
using pagetest::UserScript;

// The same number registers the page and opens the dialog on it, so both uses must agree.
constexpr int16_t kTimeAxisPage = 3;
// Rows count from the top of the page and index the control ids. Bands count from the chart
// outwards, so outside the Graphs view the bottom row is band 0 and the top row is band 2.
constexpr int16_t kTop = 0;
constexpr int16_t kMiddle = 1;
constexpr int16_t kBottom = 2;

// Registers its own axis as the run's time axis and drives the page through scripts of user steps.
// A test sets the axis before Open, queues its steps, and Run plays them until the dialog ends,
// returning 1 for OK and 0 for Cancel. The axis is then compared directly, since OK and Apply
// write to it while edits stay in the page's copy.
class TimeScalePageTest : public pagetest::PreferencePageWorld {
protected:
    void SetUp() override
    {
        PreferencePageWorld::SetUp();
        // The settings are registered by address, so the axis must stay the same object for the
        // whole test. It may be changed or assigned to, but not replaced by another.
        RegisterTimeAxisSettings(&axis);
        axis.calendar = world->Office();
        axis.ReferenceDate = MakeDateTime(1993, 1, 4, 8);
        axis.rangeStart = MakeDateTime(1993, 1, 4);
        axis.rangeEnd = MakeDateTime(1993, 6, 30);
        axis.firstVisibleDate = MakeDateTime(1993, 2, 1);
        RegisterPreferencePage(kTimeAxisPage, &TimeScalePage::Make);
    }
    void TearDown() override
    {
        // The base class takes its world down while the axis is still registered. The pointer is
        // cleared afterwards, before the member it points to is destroyed.
        PreferencePageWorld::TearDown();
        RegisterTimeAxisSettings(nullptr);
    }

    void Open(int16_t viewType = view_types::GanttChart) { PreferencePageWorld::Open(viewType, kTimeAxisPage); }
    TimeScalePage& Page() const { return PageShown<TimeScalePage>(); }
    // The share of dark pixels in a window.
    static double DarkShare(win::HWND window)
    {
        // The rectangle is in screen coordinates, which is what the pixel lookup on the headless
        // screen needs.
        win::RECT rect{};
        win::GetWindowRect(window, &rect);
        int32_t dark = 0;
        int32_t all = 0;
        for (int32_t y = rect.top; y < rect.bottom; ++y)
            for (int32_t x = rect.left; x < rect.right; ++x, ++all) {
                const uint32_t c = win::user::CurrentScreen().PixelAt(x, y);
                // A pixel counts as dark only if its red, green and blue parts are each below 128,
                // so a strong pure colour does not count.
                dark += ((c >> 16) & 0xFF) < 128 && ((c >> 8) & 0xFF) < 128 && (c & 0xFF) < 128 ? 1 : 0;
            }
        // A window without area counts as wholly dark, so a check for a small share fails instead
        // of passing on nothing.
        return all > 0 ? double(dark) / all : 1.0;
    }
    // Serves both as the text expected in a date field and as the text typed into one, so the
    // tests do not depend on how a date is written.
    static std::string DateText(DateTime date)
    {
        String text;
        FormatDateTime(date, text, false);
        return text.Text();
    }

    TimeAxisSettings axis;
};

TEST_F(TimeScalePageTest, OpensOnTheSettingsWithTheFarthestBandOnTop)
{
    // These are set before the dialog opens, because the page fills its controls from the axis at
    // that point.
    axis.dateLineMode = DateLineSpecified;
    axis.dateLineDate = MakeDateTime(1993, 3, 1, 8);
    axis.useOvertime = 1;
    Open();
    UserScript script;
    script.Then([&] {
        // Day scale: Month above Week above Day, the row next to the chart at the bottom.
        EXPECT_EQ(SelectionOf(ids::Unit[kTop]), TimeUnitMonth - 1);
        // The unit list counts from 0 and its first entry is unit 1, so the selection is the
        // unit's number less one.
        EXPECT_EQ(SelectionOf(ids::Unit[kMiddle]), TimeUnitWeek - 1);
        EXPECT_EQ(SelectionOf(ids::Unit[kBottom]), TimeUnitDay - 1);
        EXPECT_EQ(TextOf(ids::Interval[kBottom]), "1");
        EXPECT_EQ(TextOf(ids::GridWidth), "3.00");
        EXPECT_EQ(TextOf(ids::CalendarList), "Office");
        EXPECT_TRUE(Checked(ids::SpecifiedCalendar));
        EXPECT_FALSE(Checked(ids::ProjectCalendar));
        EXPECT_TRUE(Enabled(ids::CalendarList));
        EXPECT_TRUE(Checked(ids::Overtime));
        EXPECT_TRUE(Checked(ids::DateLineSpecified));
        EXPECT_FALSE(Checked(ids::DateLineNone));
        EXPECT_TRUE(Enabled(ids::DateLineDate));
        EXPECT_EQ(TextOf(ids::DateLineDate), DateText(axis.dateLineDate));
        EXPECT_EQ(TextOf(ids::ReferenceDate), DateText(axis.ReferenceDate));
        // No row counts from the reference date.
        EXPECT_FALSE(Enabled(ids::ReferenceDate));
        EXPECT_EQ(Page().Preview().BandCount(), 3);
        win::RECT preview{};
        win::GetClientRect(Page().Preview().Handle(), &preview);
        // The preview is as tall as the bands it shows, here three; it shrinks when a row is set
        // to None.
        EXPECT_EQ(preview.bottom - preview.top, 3 * Page().Preview().BandHeight());
        SavePicture("time_axis_page.png");
        // The preview is framed, not filled: its labels stand on the light bar.
        EXPECT_LT(DarkShare(Page().Preview().Handle()), 0.5);
        Click(win::IDCANCEL);
    });
    EXPECT_EQ(Run(script), 0);
}

TEST_F(TimeScalePageTest, TheGraphViewsPageHasTheBandNextToTheChartOnTop)
{
    Open(view_types::Graphs);
    UserScript script;
    script.Then([&] {
        // In this view the rows run the other way round: the top row is band 0, so Day stands on
        // top and Month at the bottom.
        EXPECT_EQ(Page().BandOfRow(kTop), 0);
        EXPECT_EQ(SelectionOf(ids::Unit[kTop]), TimeUnitDay - 1);
        EXPECT_EQ(SelectionOf(ids::Unit[kBottom]), TimeUnitMonth - 1);
        EXPECT_TRUE(Page().Preview().IsCompact());
        SavePicture("time_axis_page_graph.png");
        Click(win::IDCANCEL);
    });
    EXPECT_EQ(Run(script), 0);
}

TEST_F(TimeScalePageTest, TheLastShownUnitCannotBecomeNone)
{
    Open();
    UserScript script;
    script.Then([&] {
        // Two rows may be set to None without a message, which leaves the bottom row as the only
        // band. The third choice is the one refused.
        ChooseByLetter(ids::Unit[kTop], "N");
        ChooseByLetter(ids::Unit[kMiddle], "N");
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(Page().Preview().BandCount(), 1);
        ChooseByLetter(ids::Unit[kBottom], "N");
    });
    script.Then([&] {
        EXPECT_EQ(boxes, std::vector<std::string>{"All Time Scales can not be set To None."});
        // The refusal puts the old unit back in the list as well as in the preview, so the two
        // still agree when OK is pressed.
        EXPECT_EQ(SelectionOf(ids::Unit[kBottom]), TimeUnitDay - 1);
        EXPECT_EQ(Page().Preview().Band(0).unit, TimeUnitDay);
        EXPECT_EQ(Page().Preview().BandCount(), 1);
        win::RECT preview{};
        win::GetClientRect(Page().Preview().Handle(), &preview);
        EXPECT_EQ(preview.bottom - preview.top, Page().Preview().BandHeight());
        Click(win::IDOK);
    });
    EXPECT_EQ(Run(script), 1);
    EXPECT_EQ(axis.CalScale, TimeUnitDay);
    // The second argument is the scale whose bands are read. The two rows set to None are stored
    // as such under the Day scale, and band 0 keeps its unit.
    EXPECT_EQ(axis.Band(2, TimeUnitDay).unit, TimeUnitNone);
    EXPECT_EQ(axis.Band(1, TimeUnitDay).unit, TimeUnitNone);
    EXPECT_EQ(axis.Band(0, TimeUnitDay).unit, TimeUnitDay);
}

// One entry typed into one field. An empty shown text means that the field must return to what it
// held before the typing.
struct FieldCase {
    const char* what;
    int16_t row;       // the row whose unit is chosen first, -1 for none
    const char* unit;  // its first letter
    uint16_t field;
    const char* typed;
    const char* shown;    // once the focus has left the field
    const char* message;  // "" when taken
};

TEST_F(TimeScalePageTest, IntervalsAndTheGridWidthAreCheckedAsTheyAreLeft)
{
    // The cases share one dialog and build on each other. Quarter is chosen once and still holds
    // for the second case, and "100 days" falls back to the 99 accepted before it. The upper limit
    // depends on the unit: 4 for quarters, 99 for days and weeks. Blanks around a number are
    // accepted.
    const FieldCase cases[] = {
        {"5 quarters", kTop, "Q", ids::Interval[kTop], "5", "1", "Time Units must be between 1 and 4."},
        {"4 quarters", -1, "", ids::Interval[kTop], "4", "4", ""},
        {"99 days", -1, "", ids::Interval[kBottom], " 99 ", "99", ""},
        {"100 days", -1, "", ids::Interval[kBottom], "100", "99", "Time Units must be between 1 and 99."},
        {"0 weeks", -1, "", ids::Interval[kMiddle], "0", "1", "Time Units must be between 1 and 99."},
        {"letters", -1, "", ids::Interval[kMiddle], "two", "1", "Time Units must be between 1 and 99."},
        {"half a character", -1, "", ids::GridWidth, "0.5", "", "Spacing must be between 1 and 25."},
        {"26 characters", -1, "", ids::GridWidth, "26", "", "Spacing must be between 1 and 25."},
        {"12.5 characters", -1, "", ids::GridWidth, "12.5", "12.50", ""},
        {"25 characters", -1, "", ids::GridWidth, "25", "25.00", ""},
        {"not a date", -1, "", ids::DateLineDate, "soon", "", "That is not a proper date format."},
    };
    // The date field is enabled only for a specified date line, and the last case types into it.
    axis.dateLineMode = DateLineSpecified;
    Open();
    UserScript script;
    for (const FieldCase& c : cases) {
        // The steps run only after this loop has ended. The text is therefore shared between the
        // two steps by pointer and the case is captured by value.
        auto before = std::make_shared<std::string>();
        script.Then([&, c, before] {
            // Messages of the previous case are dropped, so the next step sees only its own.
            boxes.clear();
            if (c.row >= 0)
                ChooseByLetter(ids::Unit[std::size_t(c.row)], c.unit);
            *before = TextOf(c.field);
            TypeInto(c.field, c.typed);
            // The focus moves on to the grid width, or from it to the bottom interval.
            Click(c.field == ids::GridWidth ? ids::Interval[kBottom] : ids::GridWidth);
        });
        script.Then([&, c, before] {
            SCOPED_TRACE(c.what);
            // The field is checked a step after the focus has left it, when the entry has been
            // either taken and rewritten, as 12.5 to "12.50", or put back.
            EXPECT_EQ(TextOf(c.field), std::string(c.shown).empty() ? *before : std::string(c.shown));
            EXPECT_EQ(boxes, std::string(c.message).empty() ? std::vector<std::string>{}
                                                            : std::vector<std::string>{c.message});
        });
    }
    script.Then([&] {
        // A refused entry keeps the dialog open on OK.
        TypeInto(ids::GridWidth, "30");
        boxes.clear();
        Click(win::IDOK);
    });
    script.Then([&] {
        EXPECT_EQ(boxes, std::vector<std::string>{"Spacing must be between 1 and 25."});
        EXPECT_FALSE(dialog->isEnded());
        // The refused 30 has been replaced by the last good width, 25, so a second OK goes through
        // and 25 is what gets stored.
        Click(win::IDOK);
    });
    EXPECT_EQ(Run(script), 1);
    EXPECT_EQ(axis.CalScale, TimeUnitDay);
    // The format code is still 12 and only the interval has changed, to the 99 typed earlier.
    EXPECT_EQ(axis.Band(0, TimeUnitDay), (BandSpec{12, TimeUnitDay, 99}));
    EXPECT_EQ(axis.Band(2, TimeUnitDay).unit, TimeUnitQuarter);
    EXPECT_EQ(axis.Band(2, TimeUnitDay).interval, 4);
    EXPECT_DOUBLE_EQ(axis.gridSpacing[TimeUnitDay], 25.0);
}

TEST_F(TimeScalePageTest, ALabelFormatSetsTheGridToItsWidestSample)
{
    Open();
    UserScript script;
    // The widths are gathered in a script step, which runs later than this line, so the step holds
    // a share of the vector.
    auto widths = std::make_shared<std::vector<double>>();
    script.Then([&, widths] {
        // The Day list's formats one after the other: the grid follows each sample's width.
        const int16_t count = int16_t(win::SendMessage(Control(ids::Format[kBottom]), win::CB_GETCOUNT, 0, 0));
        ASSERT_GT(count, 2);
        // Home selects the first format and each Down moves to the next. After every move the
        // width in the field, the preview's spacing and the format of band 0 must agree.
        for (int16_t i = 0; i < count; ++i) {
            if (i == 0)
                ChooseKey(ids::Format[kBottom], win::VK_HOME);
            else
                ChooseKey(ids::Format[kBottom], win::VK_DOWN);
            widths->push_back(std::stod(TextOf(ids::GridWidth)));
            EXPECT_DOUBLE_EQ(widths->back(), Page().Preview().GridSpacing());
            EXPECT_EQ(Page().Preview().Band(0).format, TimeScaleFormatCode(TimeUnitDay - 1, int16_t(i + 1)));
        }
        // Equal widths throughout would also pass the checks in the loop, so this shows that the
        // grid really follows the format.
        EXPECT_GT(*std::max_element(widths->begin(), widths->end()), *std::min_element(widths->begin(), widths->end()));
        Click(win::IDCANCEL);
    });
    EXPECT_EQ(Run(script), 0);
    // The formats went into the page's copy only, so after Cancel the axis still has the default
    // band.
    EXPECT_EQ(axis.Band(0, TimeUnitDay), TimeAxisSettings::DefaultBands()[0][TimeUnitDay]);
}

TEST_F(TimeScalePageTest, TheFinestRowBecomesTheScaleInUse)
{
    struct ScaleCase {
        const char* what;
        const char* top;
        const char* middle;
        const char* bottom;
        const char* bottomInterval;
        int16_t scale;
    };
    // The bottom row holds the finest unit in each case and so decides the scale. In the second
    // case the top row is None, the middle is Day and the bottom is Hour with an interval of 4, so
    // the Hour scale is stored.
    const ScaleCase cases[] = {
        {"Day, Week and Month", "M", "W", "D", "1", TimeUnitDay},
        {"Day and Hour/4", "N", "D", "H", "4", TimeUnitHour},
        {"Quarter and Year", "Y", "N", "Q", "1", TimeUnitQuarter},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigning resets the settings in place, which keeps the registered address valid. The
        // calendar has to be set again because the reset clears it.
        axis = TimeAxisSettings{};
        axis.calendar = world->Office();
        // Notices from the previous case would otherwise satisfy the check for the metrics change
        // below.
        frame->codes.clear();
        // Starts from "saved", so that the 0 expected after OK can only come from this run.
        general.preferencesSaved = 1;
        Open();
        UserScript script;
        script.Then([&] {
            ChooseByLetter(ids::Unit[kTop], c.top);
            ChooseByLetter(ids::Unit[kMiddle], c.middle);
            ChooseByLetter(ids::Unit[kBottom], c.bottom);
            TypeInto(ids::Interval[kBottom], c.bottomInterval);
            // Moving the focus away has the typed interval checked before the next step presses
            // OK.
            Click(ids::GridWidth);
        });
        script.Then([&] { Click(win::IDOK); });
        EXPECT_EQ(Run(script), 1);
        EXPECT_EQ(axis.CalScale, c.scale);
        // The bands are read under the scale just stored: band 0 is the bottom row and band 2 the
        // top one.
        EXPECT_EQ(axis.Band(0, c.scale).unit, c.bottom[0] == 'D'   ? TimeUnitDay
                                              : c.bottom[0] == 'H' ? TimeUnitHour
                                                                   : TimeUnitQuarter);
        EXPECT_EQ(axis.Band(0, c.scale).interval, std::stoi(c.bottomInterval));
        EXPECT_EQ(axis.Band(2, c.scale).unit, c.top[0] == 'N'   ? TimeUnitNone
                                              : c.top[0] == 'M' ? TimeUnitMonth
                                                                : TimeUnitYear);
        EXPECT_TRUE(Told(change_codes::kDisplayMetricsChanged));
        EXPECT_EQ(general.preferencesSaved, 0);
        if (c.scale != TimeUnitDay) {  // the Day scale the page opened on keeps its bands
            EXPECT_EQ(axis.Band(0, TimeUnitDay), TimeAxisSettings::DefaultBands()[0][TimeUnitDay]);
        }
    }
}

TEST_F(TimeScalePageTest, CancelAfterEditsLeavesTheTimeAxisAsItWas)
{
    // A full copy taken before the dialog opens, against which the fields are compared once it is
    // cancelled.
    const TimeAxisSettings before = axis;
    Open();
    UserScript script;
    script.Then([&] {
        ChooseByLetter(ids::Unit[kBottom], "H");
        Click(ids::ProjectCalendar);
        Click(ids::Overtime);
        Click(ids::DateLineToday);
    });
    script.Then([&] {
        // The three clicks have reached the controls: the calendar list and the date field are
        // disabled, because neither the project calendar nor today's line needs them.
        EXPECT_TRUE(Checked(ids::ProjectCalendar));
        EXPECT_FALSE(Enabled(ids::CalendarList));
        EXPECT_TRUE(Checked(ids::DateLineToday));
        EXPECT_FALSE(Checked(ids::DateLineNone));
        EXPECT_FALSE(Enabled(ids::DateLineDate));
        // A null calendar stands for the project's own. The edits are in the page's copy, which
        // shows that Cancel has something to drop.
        EXPECT_EQ(Page().Copy().calendar, nullptr);
        EXPECT_EQ(Page().Copy().useOvertime, 1);
        Click(win::IDCANCEL);
    });
    EXPECT_EQ(Run(script), 0);
    EXPECT_EQ(axis.calendar, before.calendar);
    EXPECT_EQ(axis.useOvertime, before.useOvertime);
    EXPECT_EQ(axis.ReferenceDate, before.ReferenceDate);
    EXPECT_EQ(axis.dateLineMode, before.dateLineMode);
    EXPECT_EQ(axis.CalScale, before.CalScale);
    EXPECT_EQ(axis.bands, before.bands);
    EXPECT_EQ(axis.gridSpacing, before.gridSpacing);
    EXPECT_EQ(axis.rangeStart, before.rangeStart);
    EXPECT_EQ(axis.firstVisibleDate, before.firstVisibleDate);
    // Cancel sends no notice of changed metrics and leaves the preferences marked as saved.
    EXPECT_FALSE(Told(change_codes::kDisplayMetricsChanged));
    EXPECT_EQ(general.preferencesSaved, 1);
}

TEST_F(TimeScalePageTest, ACalendarOutsideTheLibraryIsLeftAloneUntilTheUserCommits)
{
    // This calendar exists only in the test, so the page's list has no entry for it.
    const Calendar stray("Stray");
    axis.calendar = &stray;
    Open();
    UserScript script;
    script.Then([&] {
        EXPECT_EQ(axis.calendar, &stray);
        // With nothing to select, the page shows the project calendar as chosen, but that is
        // display only. The axis must keep its pointer, since merely opening the page may not
        // change the settings.
        EXPECT_EQ(SelectionOf(ids::CalendarList), -1);
        EXPECT_TRUE(Checked(ids::ProjectCalendar));
        Click(win::IDCANCEL);
    });
    EXPECT_EQ(Run(script), 0);
    EXPECT_EQ(axis.calendar, &stray);
}

TEST_F(TimeScalePageTest, ApplyStoresTheCalendarOvertimeReferenceAndDateLine)
{
    // Starts on the project calendar, so choosing a specified one is a real change and the list is
    // disabled at first.
    axis.calendar = nullptr;
    const DateTime reference = MakeDateTime(1993, 2, 1, 8);
    const DateTime line = MakeDateTime(1993, 3, 15, 8);
    Open();
    UserScript script;
    script.Then([&] {
        EXPECT_TRUE(Checked(ids::ProjectCalendar));
        EXPECT_FALSE(Enabled(ids::CalendarList));
        Click(ids::SpecifiedCalendar);
    });
    script.Then([&] {
        // The first calendar of the library until another is chosen.
        EXPECT_EQ(TextOf(ids::CalendarList), "Default");
        // The entry after "Default" is Office, which is the calendar expected in the axis after
        // Apply.
        ChooseNext(ids::CalendarList);
        Click(ids::Overtime);
        Click(ids::DateLineSpecified);
    });
    script.Then([&] {
        EXPECT_TRUE(Enabled(ids::DateLineDate));
        TypeInto(ids::DateLineDate, DateText(line));
        // Clicking another field makes the date field lose the focus, so the typed date is taken.
        Click(ids::GridWidth);
    });
    script.Then([&] {
        // A label counting from the reference date opens the reference date.
        ChooseNext(ids::Format[kTop]);
        // Steps through the top row's formats until one counts from the reference date. The limit
        // of 12 ends the search even if none does, and the check below then fails.
        for (int16_t i = 0; i < 12 && !Page().Preview().UsesReferenceLabels(); ++i)
            ChooseNext(ids::Format[kTop]);
        EXPECT_TRUE(Page().Preview().UsesReferenceLabels());
        EXPECT_TRUE(Enabled(ids::ReferenceDate));
        TypeInto(ids::ReferenceDate, DateText(reference));
        Click(ids::GridWidth);
    });
    script.Then([&] {
        // The first message is read only if the check fails, that is when there is one, so front()
        // is not called on an empty list.
        EXPECT_TRUE(boxes.empty()) << boxes.front();
        Click(preferences_ids::Apply);
    });
    script.Then([&] {
        // Apply stores the settings as OK does but leaves the dialog open, so the axis can be
        // checked while the page is still shown.
        EXPECT_FALSE(dialog->isEnded());
        EXPECT_EQ(axis.calendar, world->Office());
        EXPECT_EQ(axis.useOvertime, 1);
        EXPECT_EQ(axis.dateLineMode, DateLineSpecified);
        EXPECT_EQ(axis.dateLineDate, line);
        EXPECT_EQ(axis.ReferenceDate, reference);
        // The date range and the first visible date are not edited on this page, and storing must
        // leave them as they were.
        EXPECT_EQ(axis.rangeStart, MakeDateTime(1993, 1, 4));
        EXPECT_EQ(axis.firstVisibleDate, MakeDateTime(1993, 2, 1));
        EXPECT_TRUE(Told(change_codes::kDisplayMetricsChanged));
        // Cancel after Apply keeps what Apply stored.
        Click(ids::ProjectCalendar);
        Click(win::IDCANCEL);
    });
    // The result is that of Cancel although settings were stored. The project calendar clicked
    // after Apply is dropped, so the axis keeps Office.
    EXPECT_EQ(Run(script), 0);
    EXPECT_EQ(axis.calendar, world->Office());
    EXPECT_EQ(axis.dateLineDate, line);
}

}  // namespace
