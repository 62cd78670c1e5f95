// ResString: a text of the executable's string table, loaded by id.
#pragma once

#include <cstdint>
#include <string>

class ResString {
public:
    // Loads STRING resource id into a buffer of maxLength bytes (at most maxLength - 1
    // characters); a missing id gives an empty text.
    explicit ResString(uint16_t id, int16_t maxLength = 256);

    const char* Text() const { return text_.c_str(); }
    operator const char*() const { return Text(); }
    int16_t Length() const { return int16_t(text_.size()); }
    bool IsEmpty() const { return text_.empty(); }
    uint16_t Id() const { return id_; }

private:
    uint16_t id_;
    std::string text_;
};
