/*
 * Prints a sheet view by paging an off-screen sheet over the job's canvas. FirstPage puts the
 * sheet at its top left corner, and NextAcross and NextDown move it on by a page, lay it out again
 * and set TooBig when the paging cannot succeed. The list jobs supply the sheet and decide for
 * each page whether its title row stands.
 */
#include "report/sheet_print_job.h"

#include "draw/canvas.h"
#include "grid/sheet_grid.h"
#include "grid/task_list_sheet.h"
#include "lists/project_list_sheet.h"
#include "lists/resource_list_sheet.h"
#include "platform/classlib/app_window.h"
#include "report/printed_panes.h"

bool ColumnHeadingsOnPage(bool onAllPages, bool onTopPages, int16_t pageRow)
{
    return onAllPages || (onTopPages && pageRow == 1);
}

// ---- SheetPrintJob ----

SheetPrintJob::SheetPrintJob(Window* deviceWindow, bool copyPicture) : PrintJob(deviceWindow, copyPicture)
{
    sheetParent_ = PrintedPaneParent(deviceWindow, host_);
}

// Defined here because deleting host_ needs TopAppWindow as a complete type, and the header only
// declares it.
SheetPrintJob::~SheetPrintJob() = default;

void SheetPrintJob::LayoutPage()
{
    // Page coordinates grow upward from the bottom of the page body.
    GetSheet().MoveChild(0, GetFooterHeight(), GetBodySize().Width(), GetBodyHeight(), false);
}

bool SheetPrintJob::FirstPage()
{
    // The position is set before the layout, since a list job's LayoutPage reads PageRow() to
    // choose the title row.
    pageColumn_ = 1;
    pageRow_ = 1;
    LayoutPage();
    (void)GetSheet().ScrollToTopLeft(0, 0, false);
    return true;
}

bool SheetPrintJob::NextAcross()
{
    SheetGrid& sheet = GetSheet();
    // Taken before PageRight moves the sheet, so the width test below is about the column that
    // began the page just left.
    const int32_t left = sheet.LeftColumn();
    ++pageColumn_;
    const bool more = sheet.PageRight();
    LayoutPage();
    // A column wider than the page stops the grid's paging on itself: it can never print whole.
    if (sheet.WidthOfColumn(left) > sheet.CanvasWidth() || (more && pageColumn_ > kMostPages)) {
        TooBig = 1;
        return false;
    }
    return more;
}

bool SheetPrintJob::NextDown()
{
    SheetGrid& sheet = GetSheet();
    const int32_t top = sheet.TopRow();
    (void)sheet.ScrollToTopLeft(-1, 0, false);
    pageColumn_ = 1;
    // The row number goes up before LayoutPage, which may drop the title row from the second row
    // of pages on.
    ++pageRow_;
    const bool more = sheet.PageDown();
    // Measured before the new layout, so the title height is still that of the page just left.
    const int32_t need = int32_t(sheet.HeightOfRow(top)) + sheet.TitleHeight();
    LayoutPage();
    // Both tests stand whether or not another row of pages follows.
    if (need > sheet.CanvasHeight() || pageRow_ > kMostPages) {
        TooBig = 1;
        return false;
    }
    return more;
}

void SheetPrintJob::PrintBody()
{
    SheetGrid& sheet = GetSheet();
    PaintPrintedSheet(sheet, GetCanvas().IsMetafile(), [&sheet] { sheet.PaintAll(); });
    GetCanvas().ReleaseClip();
}

// ---- The list jobs ----

template <class Sheet, ListPrintSettings* (*Settings)()>
ListPrintJob<Sheet, Settings>::ListPrintJob(Window* deviceWindow, bool copyPicture)
    : SheetPrintJob(deviceWindow, copyPicture)
{
    // The base constructor has already made the parent window and canvas. As a derived member,
    // sheet_ is also destroyed before the base's host_.
    sheet_ = std::make_unique<Sheet>(SheetParent(), nullptr, EditBarParts{}, &GetCanvas());
    sheet_->EnableBorder(false);
    sheet_->HideFocusMarks();
}

template <class Sheet, ListPrintSettings* (*Settings)()>
ListPrintJob<Sheet, Settings>::~ListPrintJob() = default;

template <class Sheet, ListPrintSettings* (*Settings)()>
SheetGrid& ListPrintJob<Sheet, Settings>::GetSheet()
{
    return *sheet_;
}

template <class Sheet, ListPrintSettings* (*Settings)()>
void ListPrintJob<Sheet, Settings>::LayoutPage()
{
    const ListPrintSettings* settings = Settings();
    const bool headings = settings && ColumnHeadingsOnPage(settings->ColumnHeadingsOnAllPages(),
                                                           settings->ColumnHeadingsOnTopPages(), PageRow());
    // Set before the base class moves the sheet, so that the move already works with the right
    // title row. Without settings there are no headings.
    sheet_->Overrides().withoutTitleRow = headings ? 0 : 1;
    SheetPrintJob::LayoutPage();
}

// The member templates are defined in this file, so a new list job needs its own instantiation
// here to link.
template class ListPrintJob<TaskListSheet, &GetTaskListPrintSettings>;
template class ListPrintJob<ResourceListSheet, &GetResourceListPrintSettings>;
template class ListPrintJob<ProjectListSheet, &GetProjectListPrintSettings>;
