// ErrorReport: what a parser of typed text (a formula, a filter's logic, a criterion's field,
// operator or values) tells its caller when the text is refused: the message's string id and
// up to five argument texts, formatted into the message the caller shows.
#pragma once

#include <cstdint>

class ErrorReport {
public:
    static constexpr int kArgumentCount = 5;
    // Each argument holds at most 19 characters.
    static constexpr int kArgumentBytes = 20;
    static constexpr int kMessageBytes = 500;

    // Stores the message id and appends text as its next argument, cut to 19 characters; once
    // five arguments are taken, a further one replaces the fifth.
    void Set(uint16_t id, const char* text);
    // Stores the message id without an argument.
    void SetId(uint16_t id) { id_ = id; }
    // The message text: the string formatted with the arguments in order ("%s" insertions).
    const char* Format();
    // No message, no arguments.
    void Clear();

    uint16_t Id() const { return id_; }
    int16_t ArgumentCount() const { return count_; }
    const char* Argument(int16_t index) const { return index >= 0 && index < count_ ? arguments_[index] : ""; }

private:
    uint16_t id_ = 0;
    int16_t count_ = 0;
    char arguments_[kArgumentCount][kArgumentBytes] = {};
    char message_[kMessageBytes] = {};
};
