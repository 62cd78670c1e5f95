// The print jobs of the sheet views: an off-screen copy of the view's sheet on the job's
// canvas, paged across by whole columns and down by whole rows. Each page places the sheet
// in the page body between the page header and the page footer of that page, with the
// column-title row where the Column Headings setting wants it; a column wider than the page,
// a row that cannot stand under the title row, or a grid of more than 500 pages in either
// direction makes the print too big. The pages are counted by stepping through them.
#pragma once

#include <cstdint>
#include <memory>

#include "report/print_job.h"
#include "report/print_settings.h"

class SheetGrid;
class TopAppWindow;

class SheetPrintJob : public PrintJob {
public:
    SheetPrintJob(Window* deviceWindow, bool copyPicture);
    ~SheetPrintJob() override;

    void PrintBody() override;
    int16_t PageRow() override { return pageRow_; }
    int16_t PageColumn() override { return pageColumn_; }
    bool FirstPage() override;
    bool NextAcross() override;
    bool NextDown() override;

    virtual SheetGrid& GetSheet() = 0;

protected:
    // The window the sheet copy is a child of.
    Window* SheetParent() const { return sheetParent_; }
    // Places the sheet window in the body of the current page.
    virtual void LayoutPage();

private:
    std::unique_ptr<TopAppWindow> host_;
    Window* sheetParent_ = nullptr;
    int16_t pageColumn_ = 1;
    int16_t pageRow_ = 1;
};

// Whether the column-title row prints on a page of the row of pages.
bool ColumnHeadingsOnPage(bool onAllPages, bool onTopPages, int16_t pageRow);

// The job of a list view: its sheet of class Sheet, built as the view builds it but drawing
// on the job's canvas, and the view's list print settings.
template <class Sheet, ListPrintSettings* (*Settings)()>
class ListPrintJob final : public SheetPrintJob {
public:
    ListPrintJob(Window* deviceWindow, bool copyPicture);
    ~ListPrintJob() override;

    SheetGrid& GetSheet() override;
    PrintSettings* GetPrintSettings() override { return Settings(); }

protected:
    void LayoutPage() override;

private:
    std::unique_ptr<Sheet> sheet_;
};

class TaskListSheet;
class ResourceListSheet;
class ProjectListSheet;
using TaskListPrintJob = ListPrintJob<TaskListSheet, &GetTaskListPrintSettings>;
using ResourceListPrintJob = ListPrintJob<ResourceListSheet, &GetResourceListPrintSettings>;
using ProjectListPrintJob = ListPrintJob<ProjectListSheet, &GetProjectListPrintSettings>;
