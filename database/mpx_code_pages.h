// The code page an MPX file's header names for its texts, and the conversion of its bytes to
// the program's own Windows-1252 letters. The header's fourth field names it: "ANSI" (the
// program's own, nothing to convert) or a DOS code page, 437, 850, 852, 860, 863 or 865. A
// code page the program does not know reads as ANSI.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class MpxCodePage {
public:
    // ANSI: bytes are taken as they stand.
    MpxCodePage() = default;
    // The code page of a header field ("437", "ANSI", ...; blanks and letter case ignored).
    static MpxCodePage Named(const std::string& name);

    bool IsAnsi() const { return table_ == nullptr; }
    // The text's bytes above 127 turned into their Windows-1252 letters, in place.
    void ToWindows1252(std::string& text) const;

private:
    explicit MpxCodePage(const std::array<uint8_t, 128>* table) : table_(table) {}
    const std::array<uint8_t, 128>* table_ = nullptr;
};
