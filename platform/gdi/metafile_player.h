// Playing a metafile's records onto a DC through the ordinary GDI calls, so that the same
// picture comes out on any target (and is recorded again on a metafile DC). Damaged records end
// the playback; nothing outside the record is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

#include "platform/kernel/win_types.h"

namespace win::gdi {

// Checks the metafile header and the chain of records; false for anything malformed.
bool ValidMetafile(const std::vector<uint8_t>& bytes);

class MetafilePlayer {
public:
    MetafilePlayer(HDC dc, const std::vector<uint8_t>& bytes) : dc_(dc), bytes_(bytes) {}
    bool Play();

private:
    bool PlayRecord(uint16_t function, const uint8_t* params, size_t words);
    HGDIOBJ Slot(uint16_t index) const;
    void Store(HGDIOBJ object);
    int16_t P(size_t i) const;
    HDC dc_;
    const std::vector<uint8_t>& bytes_;
    const uint8_t* params_ = nullptr;
    size_t words_ = 0;
    std::vector<HGDIOBJ> objects_;
    size_t baseDepth_ = 0;  // states the DC had saved before playback: not the metafile's to restore
    // The empty slots of objects_, lowest first: each is in the queue once while it is empty.
    std::priority_queue<size_t, std::vector<size_t>, std::greater<>> freeSlots_;
};

}  // namespace win::gdi
