/*
 * Builds a table of pointers once and lets the free functions reach it through currentSet. The
 * first set constructed registers itself there and its destructor clears the registration, so
 * outside that lifetime a lookup gives null and the busy switch changes nothing. The table keeps
 * ownership; callers get plain addresses that die with the set.
 */
#include "core/pointer_set.h"

#include "frame/services/frame_services.h"
#include "platform/classlib/window.h"

namespace {

PointerSet* currentSet = nullptr;

// The class library's stock shapes by their numbers in the set's table.
Pointer StockPointer(int16_t number)
{
    switch (number) {
    case 3:
        return Pointer(Pointer::IBeam);
    case 4:
        return Pointer(Pointer::Cross);
    case 5:
        return Pointer(Pointer::Wait);
    default:
        return Pointer(Pointer::Arrow);
    }
}

}  // namespace

PointerSet::PointerSet()
{
    // Index: stock shape number (< 100) or cursor resource id.
    static constexpr std::array<int16_t, kPointerCount> sources = {6, 471, 472, 473, 474, 475, 476, 477,
                                                                   4, 3,   479, 480, 481, 5,   483};
    // Index 0 holds 6, which falls to the default arrow; index 13 holds 5, the wait shape; index 1
    // holds 471, loaded as a resource.
    for (size_t i = 0; i < sources.size(); ++i) {
        const int16_t source = sources[i];
        pointers_[i] =
            std::make_unique<Pointer>(source < 100 ? StockPointer(source) : Pointer::FromResource(uint16_t(source)));
    }
    if (currentSet == nullptr)
        currentSet = this;
}

PointerSet::~PointerSet()
{
    if (currentSet == this)
        currentSet = nullptr;
}

PointerSet* PointerSet::Current() { return currentSet; }

const Pointer* PointerSet::Get(int16_t index) const
{
    if (index < 0 || index >= kPointerCount)
        return nullptr;
    return pointers_[size_t(index)].get();
}

uint8_t PointerSet::SetBusy(uint8_t busy)
{
    const uint8_t previous = busy_;
    busy_ = busy;
    return previous;
}

const Pointer* GetMousePointer(int16_t index) { return currentSet ? currentSet->Get(index) : nullptr; }

void SetWindowPointer(Window* window, const Pointer* pointer)
{
    // A null pointer, as a failed lookup gives, leaves the window's present pointer alone.
    if (window && pointer)
        window->ChangePointer(*pointer);
}

bool SetBusyPointer(Window* window, bool busy)
{
    if (!currentSet)
        return false;
    // The flag changes even when the window is null; passing the returned value to a later call
    // restores the earlier state.
    const bool previous = currentSet->SetBusy(busy ? 1 : 0) != 0;
    SetWindowPointer(window, currentSet->Get(busy ? kBusyPointer : kNormalPointer));
    return previous;
}

bool SetMainWindowBusyPointer(bool busy)
{
    return SetBusyPointer(::Window::FromHandle(GetFrameServices().mainWindow), busy);
}
