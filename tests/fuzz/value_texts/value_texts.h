// The kinds of typed text the value-texts harness reads; the first byte of an input picks one.
#pragma once

#include <cstdint>

namespace fuzzsupport {

enum class ValueText : uint8_t { Date, Time, DateTime, Duration, DurationNumber, PertTriple, Rate, Units, Count };

}  // namespace fuzzsupport
