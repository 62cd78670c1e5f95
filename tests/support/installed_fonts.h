// What fontconfig says is installed, for tests that compare the fonts the platform lists with
// the fonts there really are.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace testsupport {

// The styles installed of a family, as bits (1 regular, 2 italic, 4 bold, 8 bold italic):
// faces of the normal width and a regular or bold weight.
inline uint8_t InstalledStyleMask(const std::string& family)
{
    uint8_t mask = 0;
    const std::string cmd = "fc-list -f '%{weight[0]} %{slant[0]} %{width[0]}\\n' '" + family + "' 2>/dev/null";
    FILE* out = popen(cmd.c_str(), "r");
    if (!out)
        return 0;
    int weight = 0, slant = 0, width = 0;
    while (std::fscanf(out, "%d %d %d", &weight, &slant, &width) == 3) {
        if (width != 100)
            continue;
        if (weight >= 75 && weight <= 100)
            mask = uint8_t(mask | (slant != 0 ? 2 : 1));
        else if (weight >= 180 && weight <= 205)
            mask = uint8_t(mask | (slant != 0 ? 8 : 4));
    }
    pclose(out);
    return mask;
}

// The free family a listed face is: the Windows names stand for the metric-compatible faces.
inline std::string InstalledFamilyOf(const std::string& face)
{
    if (face == "Arial")
        return "Liberation Sans";
    if (face == "Times New Roman")
        return "Liberation Serif";
    if (face == "Courier New")
        return "Liberation Mono";
    return face;
}

}  // namespace testsupport
