/*
 * Collects a message id and short arguments and builds the text when Format is called; with
 * several calls of Set the last id counts, while the arguments add up.
 */
#include "filters/error_report.h"

#include "core/res_message.h"

#include <cstdio>
#include <cstring>
#include <string>

void ErrorReport::Set(uint16_t id, const char* text)
{
    id_ = id;
    const int16_t slot = count_ < kArgumentCount ? count_ : int16_t(kArgumentCount - 1);
    std::snprintf(arguments_[slot], kArgumentBytes, "%s", text ? text : "");
    if (count_ < kArgumentCount)
        ++count_;
}

const char* ErrorReport::Format()
{
    char format[kMessageBytes] = {};
    LoadResString(id_, format, kMessageBytes);
    // Each "%s" takes the next argument; "%%" is a percent sign; the texts of the arguments
    // are never read as formats themselves.
    std::string text;
    int16_t next = 0;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            // A message with more insertions than arguments gets empty text for the surplus.
            text += next < count_ ? arguments_[next] : "";
            ++next;
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            text += '%';
            ++p;
        } else {
            text += *p;
        }
    }
    // Cut to 499 characters. The returned pointer leads into this report, so the next Format or
    // Clear changes the text behind it.
    std::snprintf(message_, kMessageBytes, "%s", text.c_str());
    return message_;
}

void ErrorReport::Clear()
{
    id_ = 0;
    count_ = 0;
    for (auto& argument : arguments_)
        argument[0] = '\0';
    message_[0] = '\0';
}
