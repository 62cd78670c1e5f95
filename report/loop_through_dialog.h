// Loop Through: the kind of record a new block of the report runs through, chosen among the
// kinds that the block it will stand in allows (the others are shown disabled).
#pragma once

#include <array>
#include <cstdint>

#include "draw/standard_dialog.h"
#include "platform/classlib/control.h"

class ReportBlock;

inline constexpr uint16_t kLoopThroughDialogId = 5000;

class LoopThroughDialog : public StandardDialog {
public:
    static constexpr size_t kKindCount = 15;
    // The kinds' buttons in their order, 5001 to 5015, and the record kinds they choose.
    static constexpr uint16_t kFirstKindButton = 5001;
    static const std::array<uint32_t, kKindCount> kKindMasks;

    LoopThroughDialog(::Window* parent, const ReportBlock& block);

    // The record kind chosen; 0 for none (also after Cancel).
    uint32_t ChosenKind() const { return chosen_; }
    RadioButton& KindButton(size_t index) { return buttons_[index]; }

    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    // The button of a kind the block does not allow is disabled.
    void OfferKind(size_t index);

    const ReportBlock& block_;
    std::array<RadioButton, kKindCount> buttons_;
    uint32_t chosen_ = 0;
};
