// Reads bytes as a settings file holding the Task List and Predecessors column sets, in the form
// the first byte names; checks that each set's count lies within its room, that every entry
// names a field of its kind and holds a title of at most 40 characters; then writes both
// sections and reads them back unchanged.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "column_sets_world.h"
#include "fuzz/settings_harness.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckSet(const ColumnSet& set, DataRecord& record)
{
    Check(set.CurrentCount() >= 0 && set.CurrentCount() <= set.Capacity());
    for (int16_t i = 0; i < set.Capacity(); ++i) {
        const ColumnEntry& entry = set.Entry(i);
        Check(std::memchr(entry.title.data(), '\0', entry.title.size()) != nullptr);
        Check(entry.fixed <= 1);
        if (i < set.CurrentCount())
            Check(IsFieldOfKind(record, entry.fieldId));
    }
}

// The text form's lists have no escape for a double quote: it is written as a single quote.
bool SameTitle(const std::string& read, std::string written, bool binary)
{
    if (!binary)
        std::replace(written.begin(), written.end(), '"', '\'');
    return read == written;
}

bool Same(const ColumnSet& a, const ColumnSet& b, bool binary)
{
    if (a.CurrentCount() != b.CurrentCount() || a.horizontalGrid != b.horizontalGrid ||
        a.verticalGrid != b.verticalGrid)
        return false;
    for (int16_t i = 0; i < a.CurrentCount(); ++i) {
        const ColumnEntry& x = a.Entry(i);
        const ColumnEntry& y = b.Entry(i);
        if (x.fieldId != y.fieldId || x.width != y.width || !SameTitle(x.Title(), y.Title(), binary) ||
            x.fixed != y.fixed || x.alignment != y.alignment)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& world = columnfuzz::ColumnSetsWorld::Get();
    const bool binary = size >= 1 && data[0] == uint8_t(columnfuzz::Form::Binary);
    return fuzzsupport::RunSettingsInput(data, size, columnfuzz::kSections, 2,
                                         {[&] { world.Reset(); },
                                          [&] {
                                              CheckSet(*world.tasks, world.Task());
                                              CheckSet(*world.links, world.Link());
                                          },
                                          [&]() -> std::function<bool()> {
                                              std::shared_ptr<ColumnSet> tasks = world.tasks->Clone();
                                              std::shared_ptr<ColumnSet> links = world.links->Clone();
                                              return [&world, tasks, links, binary] {
                                                  return Same(*world.tasks, *tasks, binary) &&
                                                         Same(*world.links, *links, binary);
                                              };
                                          }});
}
