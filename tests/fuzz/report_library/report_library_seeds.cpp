// Seeds: a report file and a header/footer file saved by the libraries, with nested loops,
// several cells and a time-scaled report; each prefixed with the byte that chooses its kind.
#include <memory>
#include <string>

#include "report/record_kinds.h"
#include "report/report_library_file.h"
#include "report/report_settings.h"
#include "report/report_time_scale.h"
#include "report_library_world.h"

namespace {

using namespace reportlibraryfuzz;

// A report whose body loops over projects and their tasks, with two cells in the task row.
void AddNestedReport(ReportLibrary& library, const char* name)
{
    auto item = std::make_unique<ReportLibraryItem>(true, kReportBodyKind);
    item->SetName(name);
    ReportBlock& root = *item->Tree()->Root();
    auto project = std::make_unique<ReportBlock>(RecordKind::Project);
    auto task = std::make_unique<ReportBlock>(RecordKind::Task);
    auto line = std::make_unique<ReportLine>();
    for (int16_t field : {int16_t(1), int16_t(4)})
        line->AddCell(std::make_unique<ReportCell>(RecordKind::Task, field), 0);
    task->AddChild(std::move(line), 0);
    project->AddChild(std::move(task), 0);
    root.AddChild(std::move(project), 0);
    item->Settings()->TimeScale().SetOn(1);
    library.SetActive(library.InsertSorted(std::move(item)));
}

bool WriteSeed(const char* folder, const std::string& name, char kind, const std::string& file)
{
    return fuzzsupport::WriteSeed(folder, name, std::string(1, kind) + fuzzsupport::ReadHostFile(file));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    ReportLibraryWorld& world = ReportLibraryWorld::Get();
    world.Refill();
    auto& folder = fuzzsupport::FuzzFolder::Get();
    AddNestedReport(world.reports, "Tasks by Project");
    if (SaveReportLibrary(world.reports, folder.Dos("SEED.RPT").c_str(), true) != 0 ||
        SaveHeaderFooterLibrary(world.headers, world.footers, folder.Dos("SEED.HF").c_str(), true) != 0)
        return 1;
    for (ReportLibrary* library : {&world.reports, &world.headers, &world.footers})
        library->File().Close();
    return WriteSeed(argv[1], "reports.rpt", '\0', folder.Host("SEED.RPT")) &&
                   WriteSeed(argv[1], "headers.hf", '\1', folder.Host("SEED.HF"))
               ? 0
               : 1;
}
