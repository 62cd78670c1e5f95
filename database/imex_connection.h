// The connection settings of the database exchange: the data source name, the connection
// parameters and the prompt flag that asks for the login id and password at every connection.
// The import/export settings hold two: the saved connection and the working copy the
// connection dialogs edit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One connection parameter: [0] the connection-string keyword (a leading "*" marks an
// optional parameter), [1] its display name, [2] its value ("?" asks the user), and from [3]
// on the choices offered for the value. A row whose keyword contains "PWD" (and not "UID")
// holds a password.
using ParameterRow = std::vector<std::string>;
using ParameterRows = std::vector<ParameterRow>;

inline constexpr std::size_t kParameterKeyword = 0;
inline constexpr std::size_t kParameterDisplayName = 1;
inline constexpr std::size_t kParameterValue = 2;
inline constexpr std::size_t kParameterFirstChoice = 3;

struct ImexConnection {
    uint8_t prompt = 1;
    std::string dataSourceName;
    ParameterRows rows;
};
