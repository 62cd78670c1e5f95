/*
 * Edits the name and layout of one library item in a modal dialog, working on the item directly so
 * that nothing is left to commit at the end. The constructor builds the editor over a placeholder
 * frame, fills the name field and replaces the tool controls with picture buttons. From then on a
 * tool click goes to the editor as a command, and the editor's selection handler brings the
 * latched buttons back in line. The name takes a separate path: field validation leads to a check
 * against the library, which either accepts the text or restores the last accepted name.
 */
#include "report/header_footer_layout_dialog.h"

#include <optional>

#include "core/app_dialog.h"
#include "core/string.h"
#include "draw/brush_table.h"
#include "draw/button_window.h"
#include "files/services/files_services.h"
#include "files/setup_file_flags.h"
#include "frame/services/frame_services.h"
#include "platform/user/message_box.h"
#include "platform/user/user.h"
#include "report/header_footer_dialog.h"
#include "report/report_edit_commands.h"
#include "report/report_cell.h"
#include "report/report_editor.h"
#include "report/report_editor_model.h"
#include "report/report_library.h"
#include "report/report_library_dialog_ids.h"
#include "report/report_tree.h"

namespace ids = header_footer_layout_ids;

namespace {

// The standard colour of the shared table the dialog is painted in.
constexpr int16_t kDialogBrush = 10;

// The justification a tool button sets, or none for the editing buttons.
std::optional<int16_t> JustificationOfButton(uint16_t id)
{
    // The empty result carries meaning for both callers: the constructor makes such a button
    // without a latch, and the selection display leaves its state alone.
    switch (id) {
    case ReportEditCommand::JustifyLeftButton:
        return kJustifyLeft;
    case ReportEditCommand::JustifyCentreButton:
        return kJustifyCentre;
    case ReportEditCommand::JustifyRightButton:
        return kJustifyRight;
    default:
        return std::nullopt;
    }
}

}  // namespace

HeaderFooterLayoutDialog::HeaderFooterLayoutDialog(::Window* parent, int16_t kind, ReportLibraryItem& item,
                                                   const ::Window* reference)
    : StandardDialog(parent, ids::kDialog), item_(item), frame_(this, ids::kEditorFrame), name_(this, ids::kName, this),
      label_(this, ids::kNameLabel), kind_(kind)
{
    editor_ = std::make_unique<ReportEditor>(this, this, EditBarParts{}, kind_, reference);
    PlaceEditorOnFrame();
    editor_->Show();
    // Seeds the fallback, so that a rejected first entry returns to the name the item had on
    // opening.
    lastAccepted_ = item_.Name().Text();
    const bool header = kind_ == kPageHeaderKind;
    SetText(ResourceString(header ? ids::kHeaderCaption : ids::kFooterCaption, 80).Text());
    label_.SetText(ResourceString(header ? ids::kHeaderLabel : ids::kFooterLabel, 80).Text());
    name_.SetTextLimit(ids::kNameLimit);
    name_.SetText(item_.Name().Text());
    for (size_t i = 0; i < kToolIds.size(); ++i) {
        // The justification buttons latch, so that they can show how the selection is justified.
        const bool latches = JustificationOfButton(kToolIds[i]).has_value();
        tools_[i] = std::make_unique<PictureButton>(this, kToolIds[i], kToolIds[i], true, latches);
        win::ShowWindow(ControlHandle(kToolIds[i]), win::SW_HIDE);  // the button takes its place
        tools_[i]->Show();
    }
    // Set only after the tool buttons exist, since the handler changes their states; the direct
    // call that follows gives them their first state.
    editor_->SetSelectionShownHandler([this] { ShowSelectionFormat(); });
    ShowSelectionFormat();
    if (const Brush* background = ::GetBrush(kDialogBrush, false))
        ChangeBackground(*background);
    EnableHelp(true);
    editor_->SetFocus();
    // Marked on opening, whether or not an edit follows.
    GetFilesServices().markSetupFileChanged(SetupLibraryBit::HeadersFooters);
}

// The handler captures this dialog and reaches the tool buttons, so it is removed before the
// buttons and the editor are destroyed.
HeaderFooterLayoutDialog::~HeaderFooterLayoutDialog()
{
    editor_->SetSelectionShownHandler(nullptr);
    for (auto& tool : tools_)
        tool.reset();
    editor_.reset();
}

// The editor covers the invisible frame of the resource, in the dialog's canvas.
void HeaderFooterLayoutDialog::PlaceEditorOnFrame()
{
    win::RECT area{};
    win::GetWindowRect(ControlHandle(ids::kEditorFrame), &area);
    win::POINT topLeft{area.left, area.top};
    win::POINT bottomRight{area.right, area.bottom};
    win::ScreenToClient(Handle(), &topLeft);
    win::ScreenToClient(Handle(), &bottomRight);
    // The pane is placed by its bottom left corner, hence the left of one point with the bottom of
    // the other. A frame from (10, 20) to (210, 120) in client pixels converts (10, 120) and gives
    // a width of 200 and a height of 100.
    const Point bottomLeft = ToCanvasPoint(win::POINT{topLeft.x, bottomRight.y});
    editor_->MoveChild(bottomLeft.X(), bottomLeft.Y(), int16_t(bottomRight.x - topLeft.x),
                       int16_t(bottomRight.y - topLeft.y), true);
}

const PictureButton* HeaderFooterLayoutDialog::ToolButton(uint16_t id) const
{
    for (size_t i = 0; i < kToolIds.size(); ++i)
        if (kToolIds[i] == id)
            return tools_[i].get();
    return nullptr;
}

void HeaderFooterLayoutDialog::ShowSelectionFormat()
{
    (void)editor_->GetStyleState();  // the selection's styles, kept in the editor for the dialog
    const ReportEditorModel& model = editor_->Model();
    if (!model.SelectedCell() && !model.SelectedRow() && !model.SelectedBlock())
        return;
    const std::optional<int16_t> shown = model.SelectionJustification();
    for (size_t i = 0; i < kToolIds.size(); ++i)
        if (const std::optional<int16_t> sets = JustificationOfButton(kToolIds[i]); sets && tools_[i])
            tools_[i]->SetState(shown == sets);
}

long HeaderFooterLayoutDialog::ButtonClick(const ControlEvt& event)
{
    const int16_t id = event.GetControlID();
    // Comes before the id is acted on, so that a pending name is dealt with while the dialog is
    // still open.
    CheckPendingField(kTriggerButton, id);
    switch (id) {
    case win::IDOK:
        EndDlg(0);
        return 0;
    case ids::kHelpButton:
        ShowDialogHelp(ids::kDialog);
        return 0;
    default:
        break;
    }
    for (uint16_t tool : kToolIds)
        if (tool == id) {
            (void)editor_->RunCommand(tool);
            break;
        }
    return 0;  // Escape (2) included: only OK ends the dialog
}

long HeaderFooterLayoutDialog::HelpRequest(const Event&)
{
    ShowDialogHelp(ids::kDialog);
    return 0;
}

bool HeaderFooterLayoutDialog::IsValidatedField(int16_t controlId) { return controlId == ids::kName; }

bool HeaderFooterLayoutDialog::ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId)
{
    // A name pending when Cancel is pressed is left unchecked, and the dialog stays open.
    if (triggerKind == kTriggerButton && triggerControlId == win::IDCANCEL)
        return true;
    if (fieldId == ids::kName)
        TakeName();
    return true;
}

// An empty name, or one another item of the library has in any capitals, gives way to the
// last name taken; the field shows the name the item keeps.
void HeaderFooterLayoutDialog::TakeName()
{
    const ReportLibrary* library = LibraryOfKind(kind_);
    if (!library)
        return;
    char text[ids::kNameLimit + 2] = {};
    name_.GetText(text, int16_t(sizeof text));
    const ReportLibraryItem* holder = library->FindByName(text);
    // Finding this item itself is no conflict, so "Plain" can become "PLAIN".
    if (text[0] == '\0' || (holder && holder != &item_))
        item_.SetName(lastAccepted_.Text());
    else {
        item_.SetName(text);
        lastAccepted_ = text;
    }
    name_.SetText(item_.Name().Text());
    // The text just written is the item's own name, so it must not count as a user's edit.
    name_.SetModified(false);
}

void RunHeaderFooterLayout(::Window* dialog, int16_t kind, ReportLibraryItem& item)
{
    HeaderFooterLayoutDialog layout(dialog, kind, item, dialog);
    (void)layout.Show();
}

void RunHeaderFooterDialogWithLayout(::Window* owner, ChangeNode* parentNode)
{
    RunHeaderFooterDialogWith(owner, parentNode, &RunHeaderFooterLayout);
}
