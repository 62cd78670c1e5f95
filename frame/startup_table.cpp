/*
 * Makes registered objects slot by slot and destroys them in an order chosen separately. Register
 * keeps the entries sorted, MakeThrough walks them in stretches and numbers what it makes, and
 * DestroyAll uses those numbers to undo the making within one shut-down place. The highest slot
 * passed closes earlier slots to new entries until DestroyAll resets it.
 */
#include "frame/startup_table.h"

#include <algorithm>
#include <numeric>

StartupTable::~StartupTable() { DestroyAll(); }

bool StartupTable::Register(int16_t slot, int16_t shutdownPlace, std::string name, MakeStep make, DestroyStep destroy)
{
    if (slot < 1 || slot > startup_slots::Last || slot <= madeThrough_)
        return false;
    Entry entry;
    entry.slot = slot;
    entry.shutdownPlace = shutdownPlace;
    entry.name = std::move(name);
    entry.make = std::move(make);
    entry.destroy = std::move(destroy);
    // Kept sorted by slot; entries of one slot stay in the order they were registered.
    const auto at =
        std::upper_bound(entries_.begin(), entries_.end(), slot, [](int16_t s, const Entry& e) { return s < e.slot; });
    entries_.insert(at, std::move(entry));
    return true;
}

bool StartupTable::MakeThrough(int16_t lastSlot)
{
    for (Entry& entry : entries_) {
        if (entry.slot > lastSlot)
            break;
        if (entry.made)
            continue;
        // An entry whose step fails stays unmade, so its destroy step will not run; those made
        // before it stay made until DestroyAll.
        if (entry.make && !entry.make())
            return false;
        entry.made = true;
        entry.madeAs = ++madeCount_;
        madeThrough_ = std::max(madeThrough_, entry.slot);
    }
    // Slots without entries count as passed too: after MakeThrough(33), registering at slot 20 is
    // refused.
    madeThrough_ = std::max(madeThrough_, lastSlot);
    return true;
}

void StartupTable::DestroyAll()
{
    std::vector<size_t> order(entries_.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        const Entry& x = entries_[a];
        const Entry& y = entries_[b];
        if (x.shutdownPlace != y.shutdownPlace)
            return x.shutdownPlace < y.shutdownPlace;
        return x.madeAs > y.madeAs;
    });
    for (size_t index : order) {
        Entry& entry = entries_[index];
        if (!entry.made)
            continue;
        // Cleared before the step runs, so a nested DestroyAll would pass over this entry.
        entry.made = false;
        entry.madeAs = 0;
        if (entry.destroy)
            entry.destroy();
    }
    madeCount_ = 0;
    madeThrough_ = 0;
}

bool StartupTable::IsMade(const std::string& name) const
{
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.made && e.name == name; });
}
