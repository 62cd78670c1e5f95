// PointerSet: the program's mouse pointers, stock shapes and its own cursors, by index, and the
// switch of a window between the busy and the normal pointer. One instance for the run, made
// by the main frame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/classlib/bitmap.h"

class Window;

inline constexpr int16_t kNormalPointer = 0;
inline constexpr int16_t kBusyPointer = 13;

class PointerSet {
public:
    static constexpr int16_t kPointerCount = 15;

    PointerSet();
    ~PointerSet();
    PointerSet(const PointerSet&) = delete;
    PointerSet& operator=(const PointerSet&) = delete;

    static PointerSet* Current();
    const Pointer* Get(int16_t index) const;
    uint8_t Busy() const { return busy_; }
    uint8_t SetBusy(uint8_t busy);

private:
    std::array<std::unique_ptr<Pointer>, kPointerCount> pointers_;
    uint8_t busy_ = 0;
};

// Null when the index is outside 0 to 14 or there is no pointer set.
const Pointer* GetMousePointer(int16_t index);
void SetWindowPointer(Window* window, const Pointer* pointer);
// Gives the window the busy or the normal pointer; answers the previous busy flag.
bool SetBusyPointer(Window* window, bool busy);
// The same for the main frame's window (frame services); the undo manager's busy switch.
bool SetMainWindowBusyPointer(bool busy);
