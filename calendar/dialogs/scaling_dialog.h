// The Scaling dialog: how long one working day, week and month are (the global preferences
// Work Per Day, Work Per Week and Work Per Month). Each length is typed as a duration or
// stepped by an hour with the small scroll bar beside it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/field_controls.h"
#include "draw/standard_dialog.h"
#include "platform/classlib/list_box.h"

class ScalingDialog : public StandardDialog {
public:
    static constexpr int16_t kLengthCount = 3;  // day, week, month
    static constexpr int16_t kTextLimit = 10;
    static constexpr int32_t kSpinStep = 60;

    ScalingDialog(::Window* parent, ChangeNode* parentNode);

    // Writes the length of field n (0 day, 1 week, 2 month) as hours.
    void ShowValue(int16_t n);
    int32_t Length(int16_t n) const { return lengths_[std::size_t(n)]; }
    SingleLineField& Field(int16_t n) { return *fields_[std::size_t(n)]; }
    ScrollBar& Spin(int16_t n) { return *spins_[std::size_t(n)]; }

    bool IsValidatedField(int16_t controlId) override;
    bool ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId) override;
    long ButtonClick(const ControlEvt& event) override;
    long HorizScroll(const ScrollEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    // The length index of a field id, -1 for another control.
    static int16_t LengthOfField(int16_t controlId);
    void Accept();

    std::array<std::unique_ptr<SingleLineField>, kLengthCount> fields_;
    std::array<std::unique_ptr<ScrollBar>, kLengthCount> spins_;
    std::array<int32_t, kLengthCount> lengths_ = {};
};
