// Add Connection Parameter: asks for a keyword and its display name and puts the new row, with
// the value "?" (to be filled in), into an empty slot of the connection's rows.
#pragma once

#include "database/imex_connection.h"
#include "draw/standard_dialog.h"
#include "platform/classlib/edit.h"

#include <cstdint>

namespace add_parameter_ids {
inline constexpr uint16_t Dialog = 6307;
inline constexpr uint16_t IdentifierField = 6308;
inline constexpr uint16_t DisplayNameField = 6309;
inline constexpr uint16_t HelpButton = 8;
}  // namespace add_parameter_ids

class AddConnectionParameterDialog final : public StandardDialog {
public:
    // rows[position] is the empty slot the new row goes into; Show runs the dialog. OK with an
    // identifier fills the slot and ends with 1; OK without one, or Cancel, leaves it and ends.
    AddConnectionParameterDialog(::Window* parent, ParameterRows& rows, std::size_t position);
    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    ParameterRows& rows_;
    std::size_t position_;
    SingleLineEdit identifierField_;
    SingleLineEdit displayNameField_;
};
