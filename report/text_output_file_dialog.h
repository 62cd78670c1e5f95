// Output To Text File: asks for the name of the file the report body is written to as
// tab-delimited text. OK keeps the typed name (empty when nothing was typed); Cancel keeps
// none.
#pragma once

#include <cstdint>
#include <string>

#include "draw/standard_dialog.h"
#include "platform/classlib/edit.h"

inline constexpr uint16_t kTextOutputFileDialogId = 6432;

class TextOutputFileDialog : public StandardDialog {
public:
    // The longest name the field takes.
    static constexpr int16_t kNameLimit = 79;

    explicit TextOutputFileDialog(::Window* parent);

    const std::string& FileName() const { return name_; }
    bool Cancelled() const { return cancelled_; }
    Edit& NameField() { return field_; }

    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    Edit field_;
    std::string name_;
    bool cancelled_ = false;
};
