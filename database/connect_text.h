// The login values of a connection text, for drivers that connect only through SQLConnect:
// each value runs from after its keyword ("DSN=", "UID=", "PWD=") to the next ";" or the end,
// or, when it begins with "{", to the closing "}" (the form a value holding ";" is sent in).
#pragma once

#include <string>

struct LoginKeywords {
    std::string dsn = "DSN=";
    std::string uid = "UID=";
    std::string pwd = "PWD=";
};

struct LoginValues {
    std::string dsn;
    std::string uid;
    std::string pwd;
};

// The three values; a keyword that does not occur gives an empty value.
LoginValues SplitLoginValues(const std::string& text, const LoginKeywords& keywords);

// The text cut just before the keyword of the three that occurs last in it, so that in the
// usual order the password and what follows it are dropped; unchanged when none occurs.
std::string CutBeforeLastLoginKeyword(const std::string& text, const LoginKeywords& keywords);
