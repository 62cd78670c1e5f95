// The world of the report-items harness, made once per process: the model's prototype records
// (the cells' labels name their fields) with those of resources and assignments, and the
// report settings and page layout the tree is laid out with.
//
// The input: a units-per-character byte, a byte of options (time scale on, its unit, the kind
// of definition), then items, each an opcode byte followed by its stored form:
//   op % 4 == 0  a block: its 4-byte record mask and its 22-byte format, opened in the current
//                block (at most 8 deep);
//   op % 4 == 1  a line: its 70-byte record, in the current block;
//   op % 4 == 2  a cell: its 4-byte content kind, 2-byte field id and 20-byte head, in the
//                last line;
//   op % 4 == 3  the current block closes.
// The items end with the input or with the first one that is cut short.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "fuzz/model_environment.h"
#include "report/report_block.h"
#include "report/report_cell.h"
#include "report/report_line.h"
#include "resource/assignment_prototypes.h"
#include "resource/resource.h"
#include "support/memory_stream.h"

namespace reportitemsfuzz {

class ReportItemsWorld {
public:
    static ReportItemsWorld& Get()
    {
        static ReportItemsWorld world;
        return world;
    }

private:
    ReportItemsWorld()
    {
        fuzzsupport::ModelEnvironment::Get();
        if (!CreateResourcePrototypes() || !CreateAssignmentPrototypes())
            std::abort();
    }
};

inline void Put(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

// The stored forms of the items, as the seed writer puts them into an input.
template <typename Item>
std::string Stored(const Item& item)
{
    testsupport::MemoryStream out;
    if constexpr (std::is_same_v<Item, ReportBlock>) {
        if (item.WriteFormat(out) != 0)
            std::abort();
    } else if (item.WriteRecord(out) != 0) {
        std::abort();
    }
    return std::string(out.bytes.begin(), out.bytes.end());
}

inline std::string BlockItem(const ReportBlock& block)
{
    std::string item(1, '\0');
    Put(item, block.RecordMask(), 4);
    return item + Stored(block);
}

inline std::string LineItem(const ReportLine& line) { return std::string(1, '\1') + Stored(line); }

inline std::string CellItem(const ReportCell& cell)
{
    std::string item(1, '\2');
    Put(item, cell.ContentKind(), 4);
    Put(item, uint16_t(cell.FieldId()), 2);
    return item + Stored(cell);
}

inline std::string CloseItem() { return std::string(1, '\3'); }

}  // namespace reportitemsfuzz
