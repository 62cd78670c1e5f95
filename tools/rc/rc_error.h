// Errors of the resource compiler: where in which script, and what is wrong.
#pragma once

#include <stdexcept>
#include <string>

namespace rc {

struct SourceLocation {
    std::string file;
    int line = 0;

    std::string Text() const { return file + ":" + std::to_string(line); }
};

// Thrown for the first fault found; what() is "file:line: error: message".
class RcError : public std::runtime_error {
public:
    RcError(const SourceLocation& where, const std::string& message)
        : std::runtime_error(where.Text() + ": error: " + message), where_(where), message_(message)
    {}
    explicit RcError(const std::string& message) : std::runtime_error("error: " + message), message_(message) {}

    const SourceLocation& Where() const { return where_; }
    const std::string& Message() const { return message_; }

private:
    SourceLocation where_;
    std::string message_;
};

}  // namespace rc
