#include "model/schedule_seams.h"

#include <unordered_map>

namespace schedule_detail {

namespace {

std::unordered_map<const Project*, uint8_t>& KeptSwitchTable()
{
    static std::unordered_map<const Project*, uint8_t> table;
    return table;
}

}  // namespace

uint8_t& KeptSwitches(const Project& project) { return KeptSwitchTable()[&project]; }

void ForgetKeptSwitches(const Project& project) { KeptSwitchTable().erase(&project); }

}  // namespace schedule_detail

HammockAssignmentReader& HammockAssignmentReaderCell()
{
    static HammockAssignmentReader reader = nullptr;
    return reader;
}
