// The Detailed Effort dialogs of the distribution spreadsheet: a table of Units and Costs by
// two columns for one period. Both (5570) edits an assignment's actual units and cost and its
// remaining units; Actual (5620) its actual units and cost; View (5670) only shows values (given
// ones, a baseline split, or the listed totals). OK of the editable ones writes the changed
// values back into the assignment's distributions in one undo group.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "draw/standard_dialog.h"
#include "calendar/date_time.h"
#include "platform/classlib/edit.h"

class Assignment;

// Left units, left cost, right units, right cost.
using DetailedEffortValues = std::array<double, 4>;

namespace detailed_effort_ids {
inline constexpr uint16_t BothDialog = 5570;
inline constexpr uint16_t ActualDialog = 5620;
inline constexpr uint16_t ViewDialog = 5670;
inline constexpr uint16_t HelpButton = 8;
// An entry counts up to this many characters.
inline constexpr int16_t kEntryLength = 9;
}  // namespace detailed_effort_ids

class DetailedEffortDialog : public StandardDialog {
public:
    // What a dialog resource holds: its cells in value order, which of them are edits, its
    // column titles and its help topic.
    struct Layout {
        uint16_t dialogId = 0;
        uint16_t leftTitleId = 0;
        uint16_t rightTitleId = 0;
        std::array<uint16_t, 4> cells{};
        std::array<bool, 4> editable{};
    };

    const DetailedEffortValues& Current() const { return current_; }
    int16_t UnitsFormat() const { return unitsFormat_; }

    bool IsValidatedField(int16_t controlId) override;
    bool ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId) override;
    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

protected:
    DetailedEffortDialog(::Window* parent, ChangeNode* parentNode, const Layout& layout);

    // Titles (string ids), caption and values; ends by showing them.
    void Fill(uint16_t leftTitle, uint16_t rightTitle, uint16_t caption, const DetailedEffortValues& values,
              int16_t unitsFormat);
    void ShowValues();
    // Reads the cell's edit into its value when the text was changed and parses; shows the
    // values again in every case, so that a refused entry gives the old value back.
    void ValidateValue(int16_t controlId);
    // Whether an entry may replace a value (the Both dialog refuses them for the placeholder).
    virtual bool TakesEntries() const { return true; }
    // OK: writes what changed; answers the dialog's result.
    virtual int16_t Accept() { return 0; }
    virtual uint16_t HelpTopic() const = 0;
    int CellIndex(int16_t controlId) const;

    Assignment* assignment_ = nullptr;
    DateTime actualFrom_ = 0;
    DateTime actualTo_ = 0;
    DateTime remainingFrom_ = 0;
    DateTime remainingTo_ = 0;
    DetailedEffortValues initial_{};
    DetailedEffortValues current_{};

private:
    Layout layout_;
    std::array<std::unique_ptr<Edit>, 4> edits_;
    int16_t unitsFormat_ = 5;
};

// The editable pair's shared part: values from the assignment's actual and remaining work in
// the ranges, and OK writing the changed ones back.
class DetailedEffortEditDialog : public DetailedEffortDialog {
protected:
    DetailedEffortEditDialog(::Window* parent, ChangeNode* parentNode, const Layout& layout, Assignment& assignment,
                             DateTime actualFrom, DateTime actualTo, DateTime remainingFrom, DateTime remainingTo);
    int16_t Accept() override;
    uint16_t HelpTopic() const override { return detailed_effort_ids::BothDialog; }
    // Whether the right units are written too.
    virtual bool WritesRemainingUnits() const = 0;

private:
    // Replaces the actual units or cost of [actualFrom, remainingFrom); false when the old
    // segments could not be removed (memory).
    bool WriteActual(bool units, double value);
};

class DetailedEffortBothDialog final : public DetailedEffortEditDialog {
public:
    DetailedEffortBothDialog(::Window* parent, ChangeNode* parentNode, Assignment& assignment, DateTime actualFrom,
                             DateTime actualTo, DateTime remainingFrom, DateTime remainingTo);

protected:
    bool TakesEntries() const override;
    bool WritesRemainingUnits() const override { return true; }
};

class DetailedEffortActualDialog final : public DetailedEffortEditDialog {
public:
    DetailedEffortActualDialog(::Window* parent, ChangeNode* parentNode, Assignment& assignment, DateTime actualFrom,
                               DateTime actualTo, DateTime remainingFrom, DateTime remainingTo);

protected:
    bool WritesRemainingUnits() const override { return false; }
};

class DetailedEffortViewDialog final : public DetailedEffortDialog {
public:
    // Given values, shown as Actual and Remaining.
    DetailedEffortViewDialog(::Window* parent, ChangeNode* parentNode, const DetailedEffortValues& values,
                             int16_t unitsFormat);
    // A baseline split of the assignment: Completed and Uncompleted.
    DetailedEffortViewDialog(::Window* parent, ChangeNode* parentNode, Assignment& assignment,
                             const DetailedEffortValues& values);
    // The period's actual and remaining totals over the listed tasks and assignments.
    DetailedEffortViewDialog(::Window* parent, ChangeNode* parentNode, DateTime periodStart, DateTime periodEnd,
                             int16_t unitsFormat);

protected:
    uint16_t HelpTopic() const override;

private:
    enum class Shown : uint8_t { Given, BaselineSplit, Totals };
    Shown shown_ = Shown::Given;
};
