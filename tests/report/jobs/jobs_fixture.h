// The print jobs of the sheet views and the report writer under test, in the whole frame on
// the headless screen: a project of tasks with resources assigned, the sheet, list and report
// services installed, the report writer's definitions owned by the test, and the PDF printer
// writing to drive T:, the test's own folder, read back with pdftotext and pdfinfo.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/undo_manager.h"
#include "frame/services/batch_services.h"
#include "frame/frame_view.h"
#include "frame/view_types.h"
#include "grid/services/sheet_grid_services.h"
#include "lists/services/list_services.h"
#include "model/project.h"
#include "model/project_list.h"
#include "platform/kernel/dos_drives.h"
#include "report/print_job.h"
#include "report/print_job_factory.h"
#include "report/print_settings.h"
#include "report/record_kinds.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_item.h"
#include "report/report_line.h"
#include "report/report_tree.h"
#include "report/services/page_setup_services.h"
#include "report/services/print_dialog_services.h"
#include "report/services/print_job_services.h"
#include "report/services/report_services.h"
#include "resource/assignment_list_ops.h"
#include "resource/resource.h"
#include "resource/resource_table.h"
#include "support/pdf_pages.h"
#include "support/project_tasks.h"
#include "support/task_assignments.h"
#include "tests/frame/frame_world.h"
#include "tests/report/renderers/printing_world.h"

namespace jobstest {

inline int16_t printedViewType = view_types::TaskList;

class JobsTest : public frametest::FrameWorld {
protected:
    void SetUp() override
    {
        InstallSheetGridServices();
        InstallListServices();
        InstallReportServices();
        StartWorld(1024, 768);
        win::ResetDrives();
        ASSERT_TRUE(win::MapDrive('T', Folder().string()));
        project = new Project();
        project->projectName = "House";
        project->startDate = MakeDateTime(1993, 1, 4, 8);
        OpenProjects()->Add(project);
        OpenProjects()->active = project;
        MakeFrame();
        printedViewType = view_types::TaskList;
        GetPrintJobServices().currentViewType = [] { return printedViewType; };
        keptSetup_ = GetPageSetup();
        keptPrinter_ = CurrentPrinter();
        keptTrees_ = TheReportContext();
        SetCurrentReportTree(&body);
        SetCurrentPageHeaderTree(&header);
        SetCurrentPageFooterTree(&footer);
    }
    void TearDown() override
    {
        TheReportContext() = keptTrees_;
        GetPageSetup() = keptSetup_;
        RegisterCurrentPrinter(keptPrinter_);
        if (frame)
            frame->SwitchView(view_types::GanttChart);
        if (UndoManager* undo = UndoManager::Instance())
            undo->DisableAndClear();
        testsupport::FreeTaskAssignments(*project);
        testsupport::CloseAndFreeProject(project);
        if (ResourceTable::Global())
            ResourceTable::Global()->Clear();
        FrameWorld::TearDown();
        win::ResetDrives();
        for (int16_t type = view_types::ResourceList; type <= view_types::ReportWriter; ++type)
            RegisterPrintJob(type, nullptr);
        for (int16_t type : {view_types::ProjectList, view_types::ResourceList, view_types::DistributionSpreadsheet})
            RegisterViewFactory(type, nullptr);
        GetListServices() = ListServices{};
        GetSheetGridServices().createDefaultColumnSets = SheetGridServices{}.createDefaultColumnSets;
        GetSheetGridServices().destroyDefaultColumnSets = SheetGridServices{}.destroyDefaultColumnSets;
        GetBatchServices() = BatchServices{};
        GetReportServices() = ReportServices{};
        GetPrintJobServices() = PrintJobServices{};
        GetPrintDialogServices() = PrintDialogServices{};
    }

    // n one-day tasks "T1" ... scheduled, the first active.
    void AddTasks(int n, const std::string& prefix = "T")
    {
        for (int i = 1; i <= n; ++i)
            (void)testsupport::AppendOutlineTask(*project, (prefix + std::to_string(i)).c_str(), 480, 1);
        EXPECT_TRUE(project->Schedule());
        project->activeTask = project->firstSheet;
    }
    static Resource& AddResource(const std::string& name)
    {
        auto* resource = new Resource();
        resource->name = name.c_str();
        resource->number = ResourceTable::Global()->AssignNextNumber();
        (void)ResourceTable::Global()->Append(resource);
        return *resource;
    }
    static void Assign(Task& task, Resource& resource)
    {
        UndoManager::Instance()->Suspend();
        EXPECT_TRUE(AddAssignment(task, &resource, true, false, nullptr, false, nullptr));
        UndoManager::Instance()->Resume();
    }

    // The job of the view type as the factory makes it.
    std::unique_ptr<PrintJob> JobOf(int16_t viewType)
    {
        printedViewType = viewType;
        return CreatePrintJob(frame.get(), false);
    }
    // Prints every page of the job to T:\\name; true when the document was made.
    bool Print(PrintJob& job, const std::string& name)
    {
        return renderertest::PrintToPdf(job, "T:\\" + name, keptPrinter_);
    }
    std::vector<std::string> Pages(const std::string& name) const { return testsupport::PdfPageTexts(Folder() / name); }
    int PageCountOf(const std::string& name) const { return testsupport::PdfPageCount(Folder() / name); }
    // Margins that leave the body this many units high (300 dots per inch, no scaling).
    static void BodyHeightOf(int16_t units)
    {
        PageSetupFields& setup = GetPageSetup();
        const double inches = (setup.printableHeight - units) / double(setup.printerDpiY);
        setup.topMargin = setup.bottomMargin = inches / 2;
    }
    static void BodyWidthOf(int16_t units)
    {
        PageSetupFields& setup = GetPageSetup();
        const double inches = (setup.printableWidth - units) / double(setup.printerDpiX);
        setup.leftMargin = setup.rightMargin = inches / 2;
    }

    // A line of text cells, each the given number of characters wide.
    static ReportLine& AddTextLine(ReportBlock& block, const std::vector<std::string>& texts, int16_t width = 40)
    {
        auto line = std::make_unique<ReportLine>();
        for (const std::string& text : texts) {
            auto cell = std::make_unique<ReportCell>(RecordKind::Text, 0);
            cell->SetText(text.c_str());
            cell->SetWidth(width);
            line->AddCell(std::move(cell), 0);
        }
        ReportLine& added = *line;
        block.AddChild(std::move(line), 0);
        return added;
    }
    // A band of one row: a text and a report field.
    static void SetBand(ReportTree& tree, const char* text, int16_t reportField)
    {
        tree.SetRoot(std::make_unique<ReportBlock>(RecordKind::Report));
        ReportLine& line = AddTextLine(*tree.Root(), {text});
        auto field = std::make_unique<ReportCell>(RecordKind::Report, reportField);
        field->SetWidth(40);
        line.AddCell(std::move(field), 0);
    }

    Project* project = nullptr;
    ReportTree body{false, kReportBodyKind};
    ReportTree header{false, kPageHeaderKind};
    ReportTree footer{false, kPageFooterKind};

private:
    PageSetupFields keptSetup_;
    Printer* keptPrinter_ = nullptr;
    ReportContext keptTrees_;
};

}  // namespace jobstest
