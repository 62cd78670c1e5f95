// Shared by the report library tests: the three libraries of the run made fresh for each
// test, a font pool with the faces the files name, and the report context put back after.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/font_pool.h"
#include "draw/fonts_pictures/font_fixture.h"
#include "platform/kernel/kernel_fixture.h"
#include "report/record_kinds.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_context.h"
#include "report/report_library.h"
#include "report/report_line.h"
#include "report/report_settings.h"
#include "report/report_tree.h"
#include "tests/report/library/library_items.h"

namespace librarytest {

class LibraryTest : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        ResetReportContext();
        CreateFontPool();
        std::vector<std::unique_ptr<FontFace>> faces;
        faces.push_back(fonttest::MakeFace("Courier New", true, false, 96, {{10}, {12, true}}));
        faces.push_back(fonttest::MakeFace("Arial", true, false, 96, {{10}}));
        TheFontPool()->SetFontFaceList(false, fonttest::MakeList(false, 96, std::move(faces)));
        CreateReportLibraries();
    }
    void TearDown() override
    {
        DestroyReportLibraries();
        DestroyFontPool();
        ResetReportContext();
        KernelTest::TearDown();
    }

    // A new item of the kind under the name, in name order, not made active.
    static ReportLibraryItem* Add(ReportLibrary& library, const char* name)
    {
        return reporttest::AddLibraryItem(library, name);
    }

    // The names in library order, the active one marked with a '*'.
    static std::string Names(const ReportLibrary& library) { return reporttest::LibraryNames(library); }

    // The texts of the first line's cells of an item's tree.
    static std::string FirstLineTexts(const ReportLibraryItem& item)
    {
        const ReportLine* line = item.Tree() && item.Tree()->Root() ? item.Tree()->Root()->FirstLine() : nullptr;
        std::string texts;
        if (line)
            for (const auto& cell : line->Cells())
                texts += std::string(texts.empty() ? "" : ",") + cell->Text().Text();
        return texts;
    }

    ReportLibrary& reports() { return *TheReportLibrary(); }
    ReportLibrary& headers() { return *TheHeaderLibrary(); }
    ReportLibrary& footers() { return *TheFooterLibrary(); }
};

}  // namespace librarytest
