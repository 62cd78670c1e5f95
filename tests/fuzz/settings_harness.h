// The body the settings harnesses share. The first byte names the form (0 text, 1 binary), the
// rest is the file. The sections are read and checked; what was read must then write and read
// back whole: one input in 16 (chosen by its bytes, so that a replay does the same) takes that
// round trip, as the safe save syncs each file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "files/all_settings.h"
#include "fuzz/fuzz_support.h"

namespace fuzzsupport {

struct SettingsHarnessCalls {
    // Puts every record back to its defaults.
    std::function<void()> reset;
    // Aborts on a value the readers should never have let through.
    std::function<void()> check;
    // Optional: keeps what was read, and answers a test of whether the records read back equal it.
    std::function<std::function<bool()>()> keep;
};

// The sum of the input's bytes that picks the inputs taking the round trip.
KW6_FUZZ_UNCOUNTED inline uint32_t RoundTripSum(const uint8_t* data, std::size_t size)
{
    uint32_t sum = 0;
    for (std::size_t i = 0; i < size; ++i)
        sum = sum * 31 + data[i];
    return sum;
}

inline int RunSettingsInput(const uint8_t* data, std::size_t size, const uint16_t* sections, int16_t count,
                            const SettingsHarnessCalls& calls)
{
    if (size < 1 || data[0] > 1)
        return 0;
    const bool binary = data[0] == 1;
    auto& folder = FuzzFolder::Get();
    folder.Write("FUZZ.INI", data + 1, size - 1);
    // Read and written through the folder's drive, as the program names its files.
    const std::string input = FuzzFolder::Dos("FUZZ.INI");
    calls.reset();
    const bool read = ReadAllSettings(input.c_str(), sections, count, binary, nullptr);
    calls.check();
    if (!read || RoundTripSum(data, size) % 16 != 0)
        return 0;
    const std::function<bool()> same = calls.keep ? calls.keep() : std::function<bool()>();
    const std::string again = FuzzFolder::Dos("AGAIN.INI");
    if (!folder.Saved([&] { return WriteAllSettings(again.c_str(), sections, count, binary, nullptr); }))
        std::abort();
    calls.reset();
    if (!ReadAllSettings(again.c_str(), sections, count, binary, nullptr))
        std::abort();
    calls.check();
    if (same && !same())
        std::abort();
    return 0;
}

}  // namespace fuzzsupport
