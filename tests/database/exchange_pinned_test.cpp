// The exchange pinned to files kept beside the tests: what an MPX import leaves in the model,
// field by field, and every byte the text export writes, for a generated plan of the bench's
// form and for a plan with a bit of everything (quotes, every separator inside texts, letters
// above 127, a long note, outlines, each link type with lags, leads and a percent lag,
// resources of each pricing, a resource calendar, calendar exceptions, baselines, progress
// and actuals), the text files in each separator and header setting.
//
// The kept files were written by the program as it stood before the exchange was made
// faster; a faster exchange must give the same. KW6_WRITE_PINNED=1 writes them again (only
// after a change that is meant to change them).
#include "calendar/calendar.h"
#include "calendar/calendar_library.h"
#include "core/undo_manager.h"
#include "database/calendar_row_adapter.h"
#include "database/imex_field_list.h"
#include "database/imex_session.h"
#include "database/imex_settings.h"
#include "database/services/database_services.h"
#include "mpx_fixture.h"
#include "model/project_fields.h"
#include "model/project_list.h"
#include "resource/resource.h"
#include "resource/value_kind.h"
#include "support/generated_mpx_plan.h"
#include "tests/support/every_exchange_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using mpxtest::MpxFixture;

std::string PinnedPath(const std::string& name) { return std::string(KW6_PINNED_DIR) + "/" + name; }

bool WritingPinned()
{
    const char* flag = std::getenv("KW6_WRITE_PINNED");
    return flag && *flag && std::string(flag) != "0";
}

// The first line where two texts differ, with both versions of it, for a readable failure.
std::string FirstDifference(const std::string& expected, const std::string& actual)
{
    std::istringstream a(expected);
    std::istringstream b(actual);
    std::string lineA;
    std::string lineB;
    for (int line = 1;; ++line) {
        const bool moreA = static_cast<bool>(std::getline(a, lineA));
        const bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB)
            return "the texts differ only in their ends";
        if (!moreA || !moreB || lineA != lineB)
            return "line " + std::to_string(line) + "\n kept:    " + (moreA ? lineA : "(none)") +
                   "\n written: " + (moreB ? lineB : "(none)");
    }
}

// Compares a text with the kept file of the name (or writes it in the writing mode).
void ExpectAsPinned(const std::string& name, const std::string& text)
{
    const std::string path = PinnedPath(name);
    if (WritingPinned()) {
        std::ofstream(path, std::ios::binary) << text;
        std::fprintf(stderr, "wrote %s\n", path.c_str());
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no kept file " << path;
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(kept == text) << name << ": " << FirstDifference(kept, text);
}

std::string Number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Every field of a record as the sheets show it, one "name=text" a line.
void DumpFields(DataRecord& record, const std::string& title, std::string& out)
{
    out += "[" + title + "]\n";
    for (int16_t i = 0; i < record.TotalFieldCount(); ++i) {
        char name[kFieldNameBuffer] = {};
        record.GetFieldName(i, name);
        char text[kFieldTextBuffer] = {};
        record.FieldText(i, text, 0);
        out += std::string(name) + "=" + text + "\n";
    }
}

// The stretches of the four distributions of an assignment (null: the task's own work).
void DumpDistributions(const Task& task, const TaskAssignment* assignment, std::string& out)
{
    for (const int16_t kind :
         {ValueKind::Actual, ValueKind::Remaining, ValueKind::Baseline, ValueKind::WorkPerformed}) {
        DistributionCursor cursor;
        DistributionStretch stretch;
        while (task.NextDistributionSegment(kind, assignment, stretch, cursor))
            out += "stretch " + std::to_string(kind) + " " + std::to_string(stretch.start) + "-" +
                   std::to_string(stretch.end) + " " + Number(stretch.units) + " " + Number(stretch.cost) + "\n";
    }
}

// What a project holds after an import: the calendars of the library, the resources, the
// project, and each task with its notes whole, its assignments, distributions and links.
std::string ModelDump(Project& project)
{
    std::string out;
    CalendarLibrary* library = RegisteredCalendarLibrary();
    for (int32_t c = 0; library && c < library->Count(); ++c) {
        CalendarRowAdapter rows(library->At(c));
        int row = 0;
        while (rows.NextRow())
            DumpFields(rows, "calendar " + std::to_string(c) + " row " + std::to_string(++row), out);
    }
    int n = 0;
    for (Resource* r = testsupport::FilesWorld::Get().Table().FirstInList(); r; r = r->NextInList())
        DumpFields(*r, "resource " + std::to_string(++n), out);
    DumpFields(project, "project", out);
    n = 0;
    for (Task* task = project.firstSheet; task; task = task->nextInSheet) {
        const std::string title = "task " + std::to_string(++n);
        DumpFields(*task, title, out);
        out += "notes=" + std::string(task->notes.Text()) + "\n";
        DumpDistributions(*task, nullptr, out);
        int a = 0;
        for (TaskAssignment* each = task->FirstRealAssignment(); each; each = each->nextAssignment) {
            DumpFields(*each, title + " assignment " + std::to_string(++a), out);
            DumpDistributions(*task, each, out);
        }
        int l = 0;
        for (Link* link = task->FirstPredecessor(); link; link = link->NextLink())
            DumpFields(*link, title + " link " + std::to_string(++l), out);
    }
    return out;
}

// The text with what a new project takes from the moment it is made, its as-of and revision
// dates (the day) and its ID (made new each time), written as "(today)" and "(new ID)", so
// that the kept files hold on any day.
std::string WithTodayMarked(std::string text, Project& project)
{
    const struct {
        int16_t field;
        const char* mark;
    } made[] = {{ProjectField::ProjectId, "(new ID)"},
                {ProjectField::AsOfDate, "(today)"},
                {ProjectField::RevisionDate, "(today)"}};
    for (const auto& m : made) {
        char value[kFieldTextBuffer] = {};
        project.FieldText(m.field, value, 0);
        const std::string found = value;
        if (found.empty())
            continue;
        for (std::size_t at = text.find(found); at != std::string::npos; at = text.find(found, at))
            text.replace(at, found.size(), m.mark);
    }
    return text;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::string LongNote()
{
    std::string note;
    while (note.size() < 600)
        note += "Quay \"\"north\"\", caf\xe9; pier\ttab. ";
    return note;
}

// A plan with a bit of everything, written day-month-year with weekdays, task IDs apart from
// the tasks' places in the file.
std::string HarbourFile()
{
    return Lines({
        "MPX,Harbour Planner,4.0,ANSI",
        "10,$,0,2,\",\",.",
        "12,1,1,8:00,/,:,am,pm,20,20",
        "20,Standard,0,1,1,1,1,1,0",
        "25,2,08:00,12:00,13:00,17:00",
        "25,3,08:00,12:00,13:00,17:00",
        "25,4,08:00,12:00,13:00,17:00",
        "25,5,08:00,12:00,13:00,17:00",
        "25,6,08:00,12:00,13:00,17:00",
        "26,06/01/27,06/01/27,0",
        "26,09/01/27,09/01/27,1,09:00,12:00",
        "20,Night shift,0,0,1,1,1,1,0",
        "25,3,18:00,23:00",
        "30,\"Harbour \"\"North\"\"; phase 1, \xe9t\xe9\",Board,Pat,Standard,Mon 04/01/27 08:00,NA",
        "40,ID,Name,Standard Rate,Overtime Rate,Cost Per Use,Max Units,Code,Unique ID",
        "50,1,\"Ann \"\"the welder\"\", \xe9quipe\",$40.00/h,$60.00/h,0,1,W.1,R1",
        "55,Standard,2,0,2,2,2,2,2",
        "57,05/01/27,05/01/27,0",
        "50,2,\"Gravel; bulk\",0,0,25,,M.1,R2",
        "50,3,Crane,\"$1,100.50/h\",0,0,2,C.1,R3",
        "60,ID,Name,WBS,Outline Level,Duration,Predecessors,Unique ID,Planned Start,Planned Finish,% Complete,"
        "% Work Complete,Constraint Type,Constraint Date,Delay,Text1",
        "70,10,Quay,1,1,1d,,T10,NA,NA,0%,0%,0,NA,0d,",
        "70,20,\"Design, \"\"phase\"\" 1\",1.1,2,3d,,T20,Mon 04/01/27 08:00,Thu 07/01/27 17:00,50%,40%,0,NA,0d,"
        "\"a;b,c\"",
        "71,\"" + LongNote() + "\"",
        "75,1,1,24h,24h,8h,0,0,0,0,,,0d,",
        "70,30,\"Survey; sea bed\",1.2,2,2d,\"20SS-1d\",T30,NA,NA,0%,0%,6,Fri 08/01/27 08:00,1d,",
        "75,3,2,32h,0,0,0,0,0,0,,,0d,",
        "70,40,\"Build \xc5 quay\",1.3,2,5d,\"20FS+2d,30SS+50%\",T40,NA,NA,0%,0%,0,NA,0d,",
        "75,1,1,40h,0,0,0,0,0,0,,,0d,",
        "75,2,10,0,0,3,0,0,0,0,,,0d,",
        "70,50,\"Test\tloads\",1.4,2,4h,\"40FF+4h\",T50,NA,NA,0%,0%,3,Fri 29/01/27 17:00,0d,",
        "70,60,Handover,2,1,0d,10,T60,NA,NA,0%,0%,0,NA,0d,",
        "70,70,Night watch,3,1,3d,\"60SF\",T70,NA,NA,25%,0%,1,NA,0d,",
        "75,3,1,24h,0,0,0,0,0,0,,,0d,",
    });
}

class ExchangePinned : public MpxFixture {
protected:
    void SetUp() override
    {
        MpxFixture::SetUp();
        RegisterSetupFileFlags(&flags_);
        (void)testsupport::SelectEveryExchangeTable();
        // The files of the setting before are overwritten.
        win::SetMessageBoxHook([](win::HWND, const char* text, const char*, win::UINT style) {
            if (mpxtest::CapturedMessages())
                mpxtest::CapturedMessages()->push_back(text ? text : "");
            return int16_t((style & 0x0F) == win::MB_YESNO ? win::IDYES : win::IDOK);
        });
    }
    void TearDown() override
    {
        GetDatabaseServices().destroyImexSettings();
        GetDatabaseServices().freeImexTableDescriptors();
        RegisterSetupFileFlags(nullptr);
        MpxFixture::TearDown();
    }
    Project& ImportFile(const std::string& name, const std::string& contents)
    {
        Project* project = Import(dir_.Write(name, contents));
        EXPECT_NE(project, nullptr);
        EXPECT_EQ(state_, MpxState::Ok);
        return *project;
    }
    // The seven files of an export in one text, each under its name.
    std::string Export(int16_t separator, uint8_t header)
    {
        GetImexSettings()->SetSeparatorIndex(separator);
        GetImexSettings()->SetHeaderFlag(header);
        uint16_t status = 99;
        {
            ImexSession session((dir_ / "PLAN.TXT").c_str(), true, status);
        }
        UndoManager::Instance()->DisableAndClear();
        EXPECT_EQ(status, imex_run_results::Done);
        std::string all;
        for (const char letter : std::string("PCRTADL")) {
            const std::string name = std::string("PLAN") + letter + ".TXT";
            all += "==> " + name + "\n" + dir_.Read(name);
        }
        return all;
    }

    SetupFileFlags flags_;
};

TEST_F(ExchangePinned, TheBenchPlanImportsAndExportsAsBefore)
{
    Project& plan = ImportFile("BENCH.MPX", testsupport::GeneratedMpxPlan(60, 7));
    EXPECT_TRUE(messages_.empty()) << messages_.front();
    ExpectAsPinned("bench-plan.dump", WithTodayMarked(ModelDump(plan), plan));
    ExpectAsPinned("bench-plan-comma-header.txt", WithTodayMarked(Export(imex_separators::Comma, 1), plan));
}

TEST_F(ExchangePinned, TheHarbourImportsAsBefore)
{
    Project& plan = ImportFile("HARBOUR.MPX", HarbourFile());
    std::string messages;
    for (const std::string& m : messages_)
        messages += "message=" + m + "\n";
    ExpectAsPinned("harbour.dump", WithTodayMarked(messages + ModelDump(plan), plan));
}

TEST_F(ExchangePinned, TheHarbourExportsAsBeforeInEachSeparatorAndHeaderSetting)
{
    Project& plan = ImportFile("HARBOUR.MPX", HarbourFile());
    const struct {
        int16_t separator;
        uint8_t header;
        const char* name;
    } cases[] = {
        {imex_separators::Comma, 1, "harbour-comma-header.txt"},
        {imex_separators::Comma, 0, "harbour-comma.txt"},
        {imex_separators::Tab, 1, "harbour-tab-header.txt"},
        {imex_separators::Tab, 0, "harbour-tab.txt"},
        {imex_separators::Semicolon, 1, "harbour-semicolon-header.txt"},
        {imex_separators::Semicolon, 0, "harbour-semicolon.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectAsPinned(c.name, WithTodayMarked(Export(c.separator, c.header), plan));
    }
}

}  // namespace
