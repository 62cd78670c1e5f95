/*
 * Edits a code structure in place through two paths: the prefix edit is stored by ValidateField,
 * and the grid's cells by CodeFormatGrid::SetCellText. Both write into the caller's structure at
 * once, and the mask text is then rebuilt from it, so the mask shows what is stored. A copy taken
 * at construction lets Cancel undo these writes. Edit and list notifications are offered to the
 * grid first and reach StandardDialog only when the grid does not take them.
 */
#include "model/dialogs/code_format_dialog.h"

#include "core/res_message.h"
#include "draw/window_helpers.h"
#include "frame/services/frame_services.h"
#include "model/code_format.h"
#include "platform/classlib/event.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"

namespace {

constexpr int16_t kVisibleLevels = 10;
constexpr uint16_t kCodeFormatFieldList = 465;
constexpr int16_t kCodeFormatFieldCharacters = 16;

// The grid's methods pass the column number on unchanged to the code-level functions, so the order
// of this list has to agree with theirs.
std::vector<GridColumn> LevelColumns()
{
    using namespace code_format_strings;
    return {
        {LevelHead, 3, true, false},     {StartStringHead, 6, false, false}, {AlphaNumHead, 5, false, true},
        {SeparatorHead, 5, false, true}, {VaryLengthHead, 5, false, true},
    };
}

// The grid covers both frames; the frames only place it. Its edit bar stands at its own place.
DialogGridPlace GridPlace(win::HWND dialog)
{
    const win::RECT head = ControlArea(dialog, code_format_controls::GridHeadFrame);
    const win::RECT body = ControlArea(dialog, code_format_controls::GridBodyFrame);
    // The areas are read before this loop, and a frame the dialog lacks is skipped.
    for (uint16_t id : {code_format_controls::GridHeadFrame, code_format_controls::GridBodyFrame})
        if (const win::HWND frame = win::GetDlgItem(dialog, int16_t(id)))
            win::ShowWindow(frame, win::SW_HIDE);
    DialogGridPlace place;
    place.gridId = code_format_controls::Grid;
    // This is the smallest rectangle around both frames: a head of 10,20,200,40 and a body of
    // 10,40,190,160 give 10,20,200,160.
    place.area = win::RECT{std::min(head.left, body.left), std::min(head.top, body.top),
                           std::max(head.right, body.right), std::max(head.bottom, body.bottom)};
    // Only the upper left corner of this control counts; its size is not used.
    const win::RECT bar = ControlArea(dialog, code_format_controls::EditBarPlace);
    place.barAt = win::POINT{bar.left, bar.top};
    place.fieldId = code_format_controls::CellField;
    place.listId = kCodeFormatFieldList;
    place.visibleRows = kVisibleLevels;
    place.barCharacters = kCodeFormatFieldCharacters;
    return place;
}

}  // namespace

// ---- The level grid ----

CodeFormatGrid::CodeFormatGrid(DialogWindow& dialog, const DialogGridPlace& place, CodeStructure& structure,
                               std::function<void()> changed)
    : DialogGridTable(dialog, place, kCodeLevels, LevelColumns()),
      structure_(structure), changed_(std::move(changed))
{}

std::string CodeFormatGrid::GetCellText(int16_t row, int16_t column) const
{
    if (row < 0 || row >= kCodeLevels)
        return {};
    return CodeLevelCellText(structure_.Level(row), row, column);
}

// A row outside the levels stores nothing and answers 0; otherwise the answer is that of
// SetCodeLevelCell.
Result CodeFormatGrid::SetCellText(int16_t row, int16_t column, const std::string& text)
{
    if (row < 0 || row >= kCodeLevels)
        return 0;
    return SetCodeLevelCell(structure_.Level(row), column, text);
}

std::vector<std::string> CodeFormatGrid::DropDownItems(int16_t column) const { return CodeLevelChoices(column); }

// Redraws the whole row rather than the one cell, then runs the callback, which may be empty.
void CodeFormatGrid::CellChanged(int16_t row, int16_t)
{
    RedrawRow(row);
    if (changed_)
        changed_();
}

void CodeFormatGrid::ReportRefusal(uint16_t stringId) { ShowError(stringId, Handle()); }

// ---- The dialog ----

CodeFormatDialog::CodeFormatDialog(::Window* owner, CodeStructure& structure)
    : StandardDialog(owner, kCodeFormatDialogId), structure_(structure), saved_(structure),
      prefix_(this, code_format_controls::Prefix), mask_(this, code_format_controls::Mask)
{
    prefix_.SetTextLimit(kCodeTextMaximum);
    prefix_.SetText(structure_.StartString().Text());
    // Filling the edit must not count as typing, since the focus and OK handlers store the prefix
    // only when it is modified.
    prefix_.SetModified(false);
    // The grid needs the dialog's window and controls for its place, so it is made here and not in
    // the initializer list. Until then grid_ is null, which the notification handlers test for.
    grid_ = std::make_unique<CodeFormatGrid>(*this, GridPlace(Handle()), structure_, [this] { RefreshMask(); });
    (void)grid_->Create();
    // The grid follows the prefix in the tab order.
    if (grid_->isValid() && prefix_.isValid())
        win::SetWindowPos(grid_->Handle(), prefix_.Handle(), 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE);
    RefreshMask();
    EnableHelp(true);
}

// The grid was built on this dialog and its callback captures this, so it goes while the dialog is
// still whole. The reset also empties grid_ before the grid is destroyed, so a late notification
// passes it by.
CodeFormatDialog::~CodeFormatDialog() { grid_.reset(); }

void CodeFormatDialog::RefreshMask()
{
    String mask;
    structure_.MaskText(mask);
    mask_.SetText(mask.Text());
}

bool CodeFormatDialog::IsValidatedField(int16_t controlId) { return controlId == code_format_controls::Prefix; }

// Accepts whatever text the prefix holds and never refuses. The structure is set before the mask
// is refreshed, because RefreshMask reads the structure and not the edit.
bool CodeFormatDialog::ValidateField(int16_t fieldId, int16_t, int16_t)
{
    if (fieldId != code_format_controls::Prefix)
        return true;
    structure_.SetStartString(prefix_.GetText().c_str());
    prefix_.SetModified(false);
    RefreshMask();
    return true;
}

long CodeFormatDialog::EditChange(const ControlEvt& event)
{
    if (grid_ && grid_->TakeControlEvent(event, false))
        return 0;
    return StandardDialog::EditChange(event);
}

long CodeFormatDialog::ListBoxSel(const ControlEvt& event)
{
    if (grid_ && grid_->TakeControlEvent(event, true))
        return 0;
    return StandardDialog::ListBoxSel(event);
}

long CodeFormatDialog::ListBoxClk(const ControlEvt& event) { return ListBoxSel(event); }

long CodeFormatDialog::EditFocusChg(const ControlEvt& event)
{
    // The base class goes first; if it has already stored the prefix, the modified flag is clear
    // and the test below does not store it again.
    const long result = StandardDialog::EditFocusChg(event);
    // The prefix is taken as soon as the focus leaves it, wherever the focus goes.
    if (event.GetControlID() == code_format_controls::Prefix && !event.isFocusGained() && prefix_.isModified())
        ValidateField(code_format_controls::Prefix, kTriggerEditFocus, code_format_controls::Prefix);
    return result;
}

long CodeFormatDialog::ButtonClick(const ControlEvt& event)
{
    switch (event.GetControlID()) {
    case win::IDOK:
        // The field with the focus first: the prefix edit, or an open edit of the grid.
        if (!CheckPendingField(kTriggerButton, win::IDOK))
            return 0;
        // A prefix that is still modified after the check above is stored here, so OK does not
        // lose it.
        if (prefix_.isModified())
            ValidateField(code_format_controls::Prefix, kTriggerButton, win::IDOK);
        // A grid edit that cannot be committed keeps the dialog open.
        if (!grid_->CommitEdit())
            return 0;
        EndDlg(win::IDOK);
        return 0;
    case win::IDCANCEL:
        // The open cell edit is dropped before the structure is restored. The restore also undoes
        // a prefix stored when the focus moved to the Cancel button.
        grid_->CancelEdit();
        structure_ = saved_;
        EndDlg(win::IDCANCEL);
        return 0;
    case code_format_controls::Help:
        HelpRequest(event);
        return 0;
    default:
        return StandardDialog::ButtonClick(event);
    }
}

long CodeFormatDialog::HelpRequest(const Event&)
{
    GetFrameServices().showHelp(kCodeFormatDialogId);
    return 0;
}
