// Result: what a call that can fail answers. It holds the call's code: 0 when the call did
// what it was asked, otherwise an error code or the id of the message that tells the user what
// went wrong (an id of the string table, so the codes are not an enumeration).
//
// Every call that answers a result code answers this type, and the type is [[nodiscard]]:
// a caller must look at it (check it, store it, return it up or report it). Where dropping it
// is really meant, the call is cast to void with a comment saying why.
//
// A result converts from its code and back, so that stored codes, comparisons with the
// named codes and the messages built from them read as they do with the plain code.
#pragma once

#include <cstdint>

class [[nodiscard]] Result {
public:
    constexpr Result() = default;
    constexpr Result(uint16_t code) : code_(code) {}  // NOLINT(google-explicit-constructor)

    constexpr bool ok() const { return code_ == 0; }
    constexpr bool failed() const { return code_ != 0; }
    constexpr uint16_t code() const { return code_; }

    constexpr operator uint16_t() const { return code_; }  // NOLINT(google-explicit-constructor)

private:
    uint16_t code_ = 0;
};
