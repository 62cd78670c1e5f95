/*
 * Offers a row of radio buttons, one per record kind, and remembers the mask of the last one
 * clicked. The constructor asks the block about each kind and disables the buttons it refuses. A
 * click sets the choice at once, and the caller reads it from ChosenKind after the dialog closes.
 * Button number, array index and mask run in step, so the three must keep one order.
 */
#include "report/loop_through_dialog.h"

#include <utility>

#include "frame/services/frame_services.h"
#include "platform/user/message_box.h"
#include "report/record_kinds.h"
#include "report/report_block.h"

namespace {

constexpr uint16_t kHelpButton = 8;

// The pack expansion builds each button in place from its index: 0 gives id 5001 and 14 gives
// 5015.
template <size_t... I>
std::array<RadioButton, sizeof...(I)> MakeButtons(DialogWindow* dialog, std::index_sequence<I...>)
{
    return {RadioButton(dialog, uint16_t(LoopThroughDialog::kFirstKindButton + I))...};
}

}  // namespace

// The position in this table is the button's id less 5001, so a kind added or moved here needs its
// button in the same place in the resource.
const std::array<uint32_t, LoopThroughDialog::kKindCount> LoopThroughDialog::kKindMasks = {
    RecordKind::Project,         RecordKind::Task,     RecordKind::Predecessor,  RecordKind::Successor,
    RecordKind::Notes,           RecordKind::Resource, RecordKind::Calendar,     RecordKind::StandardDay,
    RecordKind::ExceptionDay,    RecordKind::Formula,  RecordKind::TaskFilter,   RecordKind::ResourceFilter,
    RecordKind::FilterCriterion, RecordKind::Graph,    RecordKind::GraphElement,
};

LoopThroughDialog::LoopThroughDialog(::Window* parent, const ReportBlock& block)
    : StandardDialog(parent, kLoopThroughDialogId), block_(block),
      buttons_(MakeButtons(this, std::make_index_sequence<kKindCount>{}))
{
    for (size_t i = 0; i < kKindCount; ++i) {
        buttons_[i].SetCheck(false);
        OfferKind(i);
    }
    EnableHelp(true);
}

// Any answer other than "allowed" disables the button, whatever the reason for the refusal.
void LoopThroughDialog::OfferKind(size_t index)
{
    if (block_.CheckLoopNesting(kKindMasks[index]) != ReportBlock::kLoopNestingAllowed)
        buttons_[index].Disable();
}

long LoopThroughDialog::ButtonClick(const ControlEvt& event)
{
    const uint16_t id = uint16_t(event.GetControlID());
    // Id 5003, for example, gives index 2, the predecessor mask. All buttons are cleared before
    // the clicked one is set, so exactly one shows as chosen.
    if (id >= kFirstKindButton && id < kFirstKindButton + kKindCount) {
        const size_t index = id - kFirstKindButton;
        chosen_ = kKindMasks[index];
        for (RadioButton& button : buttons_)
            button.SetCheck(false);
        buttons_[index].SetCheck(true);
        return 0;
    }
    switch (id) {
    // OK is accepted without a choice too; ChosenKind is then still 0, which the caller must
    // handle.
    case win::IDOK:
        EndDlg(win::IDOK);
        return 0;
    case win::IDCANCEL:
        // Drops a kind clicked earlier, so a cancelled dialog reports none.
        chosen_ = 0;
        EndDlg(win::IDCANCEL);
        return 0;
    case kHelpButton:
        return HelpRequest(event);
    default:
        return StandardDialog::ButtonClick(event);
    }
}

long LoopThroughDialog::HelpRequest(const Event&)
{
    GetFrameServices().showHelp(kLoopThroughDialogId);
    return 0;
}
