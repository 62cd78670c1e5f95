// HelpDisplay: the help file's topics shown in the help window, by number (a dialog's id) or by
// keyword. The help window closes when the display goes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/kernel/win_types.h"

class Window;

class HelpDisplay {
public:
    explicit HelpDisplay(const char* helpFile, Window* owner = nullptr);
    ~HelpDisplay();
    HelpDisplay(const HelpDisplay&) = delete;
    HelpDisplay& operator=(const HelpDisplay&) = delete;

    bool Show(uint32_t topic);
    bool ShowKeyword(const char* keyword);
    bool ShowIndex();
    const std::string& HelpFile() const { return file_; }

private:
    win::HWND OwnerHandle() const;
    std::string file_;
    Window* owner_;
    bool shown_ = false;
};
