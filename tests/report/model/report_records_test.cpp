// The report settings and time-scale records: defaults, copies, the file records against their
// bytes, short and failed transfers, and the column widths in characters and device units.
#include "report/report_settings.h"

#include "core/disk_file.h"
#include "platform/kernel/dos_drives.h"
#include "report/report_page_layout.h"
#include "report_fixtures.h"
#include "support/temp_dir.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Puts records through real files. Drive T: stands for the test's temporary directory, so DiskFile
// uses a DOS path while the helpers reach the same file by its host path.
class ReportRecordsTest : public reporttest::ReportContextTest {
protected:
    void SetUp() override
    {
        ReportContextTest::SetUp();
        // Drive mappings belong to the process and not to the fixture, so they are cleared before
        // each test maps its own and again in TearDown.
        win::ResetDrives();
        ASSERT_TRUE(win::MapDrive('T', dir_.Path().string()));
    }
    void TearDown() override
    {
        win::ResetDrives();
        ReportContextTest::TearDown();
    }

    // Returns the bytes WriteRecord puts into a file. The inner block ends the DiskFile before the
    // stream opens the file. The name is the same for each call and a 15-byte record may follow a
    // 20-byte one, so the comparisons also need Create to start from an empty file.
    template <typename Record>
    Bytes Written(const Record& record)
    {
        {
            DiskFile file("T:\\record.bin");
            EXPECT_EQ(file.Create(), 0);
            EXPECT_EQ(record.WriteRecord(file), 0);
            EXPECT_EQ(file.Close(), 0);
        }
        std::ifstream in(dir_ / "record.bin", std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    // Puts the bytes into a file and hands ReadRecord's own result back instead of expecting 0,
    // because the callers also try records that are too short.
    template <typename Record>
    uint16_t ReadFrom(const Bytes& bytes, Record& record)
    {
        dir_.Write("input.bin", std::string(bytes.begin(), bytes.end()));
        DiskFile file("T:\\input.bin");
        EXPECT_EQ(file.Open(), 0);
        const uint16_t result = record.ReadRecord(file);
        (void)file.Close();
        return result;
    }

    testsupport::TempDir dir_;
};

// SampleSettings as 20 bytes: ten one-byte flags in the order of its setters, two 32-bit dates and
// a 16-bit unit, low byte first. So 0x01020304 is 04 03 02 01, and -2 is FE FF FF FF.
const Bytes kSettingsBytes = {1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x00};
// SetSampleTimeScale as 15 bytes: three flags, then six 16-bit values, low byte first. 300 is
// 0x012C, stored as 2C 01, and -1 is FF FF.
const Bytes kTimeScaleBytes = {1, 0, 1, 0x02, 0x01, 0x2C, 0x01, 0xFF, 0xFF, 7, 0, 6, 0, 5, 0};

ReportSettings SampleSettings()
{
    ReportSettings s;
    s.SetManualDateRange(1);
    s.SetAllProjects(0);
    s.SetUnitsTimeScaleHidden(1);
    s.SetCumulativeFromManualStart(1);
    s.SetAllFilters(0);
    s.SetAllGraphs(1);
    s.SetProjectFormulas(0);
    s.SetTaskFormulas(1);
    s.SetResourceFormulas(0);
    s.SetAssignmentFormulas(1);
    // Four different bytes show a wrong byte order, and the negative finish below shows a lost
    // sign.
    s.SetManualStart(0x01020304);
    s.SetManualFinish(-2);
    s.SetUnitsTimeScale(EffortUnitMonth);
    return s;
}

void SetSampleTimeScale(ReportTimeScale& t)
{
    t.SetOn(1);
    t.SetDescriptionsOnLeftPagesOnly(0);
    t.SetReservedFlag(1);
    t.SetDescriptionWidth(0x0102);
    t.SetPeriodWidth(300);
    t.SetTotalWidth(-1);
    t.SetPeriodCount(7);
    t.SetSpareCount(6);
    t.SetUnit(TimeUnitQuarter);
}

TEST_F(ReportRecordsTest, NewSettingsLoopOverEverythingWithoutAManualRange)
{
    const ReportSettings s;
    EXPECT_EQ(s.ManualDateRange(), 0);
    EXPECT_EQ(s.AllProjects(), 1);
    EXPECT_EQ(s.UnitsTimeScaleHidden(), 0);
    EXPECT_EQ(s.CumulativeFromManualStart(), 0);
    EXPECT_EQ(s.AllFilters(), 1);
    EXPECT_EQ(s.AllGraphs(), 1);
    EXPECT_EQ(s.ProjectFormulas() & s.TaskFormulas() & s.ResourceFormulas() & s.AssignmentFormulas(), 1);
    EXPECT_EQ(s.ManualStart(), 0);
    EXPECT_EQ(s.ManualFinish(), 0);
    EXPECT_EQ(s.UnitsTimeScale(), EffortUnitDay);
    const ReportTimeScale& t = s.TimeScale();
    EXPECT_EQ(t.IsOn(), 0);
    EXPECT_EQ(t.DescriptionsOnLeftPagesOnly(), 0);
    EXPECT_EQ(t.ReservedFlag(), 1);
    EXPECT_EQ(t.DescriptionWidth(), 20);
    EXPECT_EQ(t.PeriodWidth(), 20);
    EXPECT_EQ(t.TotalWidth(), 20);
    EXPECT_EQ(t.PeriodCount(), 5);
    EXPECT_EQ(t.SpareCount(), 6);
    EXPECT_EQ(t.Unit(), TimeUnitDay);
    EXPECT_EQ(t.Periods().Count(), 0);
}

TEST_F(ReportRecordsTest, ANewPageLayoutIsALetterPageInHundredthsOfAnInch)
{
    const ReportPageLayout layout;
    EXPECT_EQ(layout.pagesAcross, 0);
    EXPECT_EQ(layout.width, 850);
    EXPECT_EQ(layout.height, 1100);
    EXPECT_EQ(layout.topMargin + layout.bottomMargin + layout.leftMargin + layout.rightMargin, 400);
    EXPECT_EQ(layout.unitsPerCharacter, 5);
    EXPECT_EQ(layout.reportStart, -1);
    EXPECT_EQ(layout.reportFinish, -1);
}

TEST_F(ReportRecordsTest, ACopyCarriesEveryFieldAndATimeScaleOfItsOwn)
{
    ReportSettings source = SampleSettings();
    SetSampleTimeScale(source.TimeScale());
    // Times are in minutes, so this range is three days. The source needs periods of its own,
    // otherwise the copy's count of 0 below would prove nothing.
    source.TimeScale().Periods().Build(0, 1440 * 3, source.TimeScale());
    ASSERT_GT(source.TimeScale().Periods().Count(), 0);

    ReportSettings copy(source);
    EXPECT_EQ(Written(copy), kSettingsBytes);
    EXPECT_EQ(Written(copy.TimeScale()), kTimeScaleBytes);
    // The calendar has no place in the 15 bytes, so the comparison above does not cover it.
    EXPECT_EQ(copy.TimeScale().GetCalendar(), source.TimeScale().GetCalendar());
    EXPECT_EQ(copy.TimeScale().Periods().Count(), 0) << "a copied time scale starts with no periods";

    copy.TimeScale().SetOn(0);
    copy.TimeScale().SetPeriodWidth(55);
    copy.SetAssignmentFormulas(0);
    EXPECT_EQ(source.TimeScale().IsOn(), 1);
    EXPECT_EQ(source.TimeScale().PeriodWidth(), 300);
    EXPECT_EQ(source.AssignmentFormulas(), 1);
}

TEST_F(ReportRecordsTest, RecordsAreWrittenFieldByFieldAtTheirOffsets)
{
    EXPECT_EQ(Written(SampleSettings()), kSettingsBytes);
    ReportTimeScale t;
    SetSampleTimeScale(t);
    EXPECT_EQ(Written(t), kTimeScaleBytes);
}

TEST_F(ReportRecordsTest, RecordsReadBackWhatTheBytesHold)
{
    ReportSettings s;
    ASSERT_EQ(ReadFrom(kSettingsBytes, s), 0);
    EXPECT_EQ(Written(s), kSettingsBytes);
    EXPECT_EQ(s.ManualFinish(), -2);
    EXPECT_EQ(s.AllProjects(), 0);

    ReportTimeScale t;
    ASSERT_EQ(ReadFrom(kTimeScaleBytes, t), 0);
    EXPECT_EQ(Written(t), kTimeScaleBytes);
    EXPECT_EQ(t.TotalWidth(), -1);
    EXPECT_EQ(t.Unit(), TimeUnitQuarter);
}

TEST_F(ReportRecordsTest, AShortRecordGivesOneAndChangesNothing)
{
    ReportSettings s;
    const Bytes defaults = Written(s);
    // 19 of the 20 bytes: only the high byte of the unit is missing, yet none of the complete
    // fields before it may be taken.
    EXPECT_EQ(ReadFrom(Bytes(kSettingsBytes.begin(), kSettingsBytes.end() - 1), s), 1);
    EXPECT_EQ(Written(s), defaults);
    EXPECT_EQ(ReadFrom(Bytes{}, s), 1);

    ReportTimeScale t;
    const Bytes scaleDefaults = Written(t);
    EXPECT_EQ(ReadFrom(Bytes(kTimeScaleBytes.begin(), kTimeScaleBytes.begin() + 14), t), 1);
    EXPECT_EQ(Written(t), scaleDefaults);
}

TEST_F(ReportRecordsTest, AWriteTheFileRefusesGivesOne)
{
    dir_.Write("locked.bin", "");
    DiskFile file("T:\\locked.bin");
    ASSERT_EQ(file.Open(kFileReadDenyNone), 0);
    EXPECT_EQ(ReportSettings().WriteRecord(file), 1);
    EXPECT_EQ(ReportTimeScale().WriteRecord(file), 1);
    (void)file.Close();
}

TEST_F(ReportRecordsTest, WidthsConvertBetweenCharactersAndDeviceUnits)
{
    ReportPageLayout layout;
    SetCurrentPageLayout(&layout);
    // Device units are characters times units per character, and the way back rounds to the
    // nearest character. At 5 units the default 20 characters give 100; 102 / 5 = 20.4 gives 20
    // and 103 / 5 = 20.6 gives 21. At 30 units 615 / 30 is exactly 20.5 and rounds up.
    const struct {
        int32_t unitsPerCharacter;  // 72, 100, 300 and 600 dots per inch
        int32_t oneInch;
        int32_t roundsDown, roundsUp;  // device widths just below and at half a character
    } cases[] = {{3, 60, 61, 62}, {5, 100, 102, 103}, {15, 300, 307, 308}, {30, 600, 614, 615}};
    for (const auto& c : cases) {
        // The layout was set by its address, so this change reaches the conversions without
        // setting it again.
        layout.unitsPerCharacter = c.unitsPerCharacter;
        ReportTimeScale t;
        EXPECT_EQ(t.DescriptionDeviceWidth(), c.oneInch) << c.unitsPerCharacter;
        EXPECT_EQ(t.PeriodDeviceWidth(), c.oneInch);
        EXPECT_EQ(t.TotalDeviceWidth(), c.oneInch);
        t.SetPeriodDeviceWidth(c.oneInch);
        EXPECT_EQ(t.PeriodWidth(), 20);
        t.SetPeriodDeviceWidth(c.roundsDown);
        EXPECT_EQ(t.PeriodWidth(), 20) << c.unitsPerCharacter;
        t.SetTotalDeviceWidth(c.roundsUp);
        EXPECT_EQ(t.TotalWidth(), 21) << c.unitsPerCharacter;
        t.SetDescriptionDeviceWidth(0);
        EXPECT_EQ(t.DescriptionWidth(), 0);
    }
}

TEST_F(ReportRecordsTest, ADeviceWidthAbove32767UnitsDoesNotWrap)
{
    ReportPageLayout layout;
    layout.unitsPerCharacter = 30;  // 600 dots per inch
    SetCurrentPageLayout(&layout);
    ReportTimeScale t;
    t.SetPeriodDeviceWidth(40000);  // a column of 66.7 inches
    // 40000 / 30 = 1333.3 is stored as 1333 characters, and 1333 x 30 gives 39990: the way back
    // loses the fraction.
    EXPECT_EQ(t.PeriodWidth(), 1333);
    EXPECT_EQ(t.PeriodDeviceWidth(), 39990);
    t.SetPeriodDeviceWidth(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(t.PeriodWidth(), 32767) << "held to the 16-bit field";

    // At one unit per character 40000 would be 40000 characters, past the 16-bit field, so a far
    // smaller width is also held to 32767.
    layout.unitsPerCharacter = 1;
    t.SetTotalDeviceWidth(40000);
    EXPECT_EQ(t.TotalWidth(), 32767);
    EXPECT_EQ(t.TotalDeviceWidth(), 32767);
}

TEST_F(ReportRecordsTest, WithoutAUsableLayoutACharacterIsFiveUnits)
{
    ReportTimeScale t;
    EXPECT_EQ(t.PeriodDeviceWidth(), 100);
    ReportPageLayout layout;
    // A layout with 0 units per character is treated as no layout, since the conversion to
    // characters divides by this number. The default 20 characters then give 20 x 5 = 100, and 52
    // / 5 = 10.4 gives 10.
    layout.unitsPerCharacter = 0;
    SetCurrentPageLayout(&layout);
    EXPECT_EQ(t.PeriodDeviceWidth(), 100);
    t.SetPeriodDeviceWidth(52);
    EXPECT_EQ(t.PeriodWidth(), 10);
}

}  // namespace
