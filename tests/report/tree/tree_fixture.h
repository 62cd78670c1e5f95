// Shared by the report tree tests: the report context and time-axis preferences put back after
// each test, the message boxes shown kept, and small trees built in a line.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/private_heaps.h"
#include "platform/user/message_box.h"
#include "report/record_kinds.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_line.h"
#include "calendar/date_time.h"
#include "tests/report/model/report_fixtures.h"

namespace treetest {

class TreeTest : public reporttest::ReportContextTest {
protected:
    void SetUp() override
    {
        ReportContextTest::SetUp();
        RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
        previousHook_ = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT) {
            messages.push_back(text ? text : "");
            return int16_t(win::IDOK);
        });
    }
    void TearDown() override
    {
        win::SetMessageBoxHook(previousHook_);
        RecordHeap().SetByteLimit(WindowsFS::kNoLimit);
        ReportContextTest::TearDown();
    }

    std::vector<std::string> messages;

private:
    win::MessageBoxHook previousHook_;
};

// A block of the mask, added at the end of the parent; answers the block.
inline ReportBlock& AddBlock(ReportBlock& parent, uint32_t mask)
{
    auto block = std::make_unique<ReportBlock>(mask);
    ReportBlock& added = *block;
    parent.AddChild(std::move(block), 0);
    return added;
}

// A line with a text cell per text, added at the end of the block; answers the line.
inline ReportLine& AddLine(ReportBlock& block, std::initializer_list<const char*> texts = {"A"})
{
    auto line = std::make_unique<ReportLine>();
    for (const char* text : texts) {
        auto cell = std::make_unique<ReportCell>(RecordKind::Text, 0);
        cell->SetText(text);
        line->AddCell(std::move(cell), 0);
    }
    ReportLine& added = *line;
    block.AddChild(std::move(line), 0);
    return added;
}

// A cell of the kind and field at the end of the line; answers the cell.
inline ReportCell& AddCell(ReportLine& line, uint32_t kind, int16_t field = 0)
{
    auto cell = std::make_unique<ReportCell>(kind, field);
    ReportCell& added = *cell;
    line.AddCell(std::move(cell), 0);
    return added;
}

// The tree's shape as text: blocks as their mask in brackets, lines as their cells' texts.
inline std::string Shape(const ReportItem& item)
{
    if (const ReportLine* line = item.AsLine()) {
        std::string texts;
        for (const auto& cell : line->Cells())
            texts += cell->Text().Text();
        return texts;
    }
    const ReportBlock& block = *item.AsBlock();
    std::string shape = "[" + std::to_string(block.RecordMask());
    for (const auto& child : block.Children())
        shape += " " + Shape(*child);
    return shape + "]";
}

}  // namespace treetest
