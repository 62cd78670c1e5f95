// Little-endian 16- and 32-bit values appended to a byte vector, as files and records of
// the Windows formats store them; for tests, seed writers and benchmarks that build such
// bytes by hand.
#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

inline void Put16(std::vector<uint8_t>& v, uint32_t x)
{
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}

inline void Put32(std::vector<uint8_t>& v, uint32_t x)
{
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

}  // namespace testsupport
