// The Header/Footer Layout dialog: one page header or page footer of the header/footer
// library edited in a layout editor inside the dialog, with the editor's tool buttons and the
// item's name. Edits act on the item at once; only OK ends the dialog.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/field_controls.h"
#include "draw/standard_dialog.h"
#include "platform/classlib/control.h"

class PictureButton;
class ReportEditor;
class ReportLibraryItem;

class HeaderFooterLayoutDialog : public StandardDialog {
public:
    // kind: 2 a page header, 3 a page footer. The reference window places the format dialogs
    // the editor opens.
    HeaderFooterLayoutDialog(::Window* parent, int16_t kind, ReportLibraryItem& item, const ::Window* reference);
    ~HeaderFooterLayoutDialog() override;

    long ButtonClick(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;
    bool IsValidatedField(int16_t controlId) override;
    bool ValidateField(int16_t fieldId, int16_t triggerKind, int16_t triggerControlId) override;

    ReportEditor& Editor() { return *editor_; }
    SingleLineField& NameField() { return name_; }
    // The ids of the tool buttons, in their order along the top.
    static constexpr std::array<uint16_t, 9> kToolIds = {482, 486, 490, 494, 498, 502, 580, 584, 588};
    // The tool button of the id; null for an id that is not one.
    const PictureButton* ToolButton(uint16_t id) const;

private:
    void PlaceEditorOnFrame();
    void TakeName();
    // The justification buttons latched down as the selection is justified; with nothing
    // selected they stay as they were.
    void ShowSelectionFormat();

    std::unique_ptr<ReportEditor> editor_;
    ReportLibraryItem& item_;
    GroupBox frame_;
    SingleLineField name_;
    FixedText label_;
    std::array<std::unique_ptr<PictureButton>, 9> tools_;
    int16_t kind_;
    String lastAccepted_{80};
};

// The layout editing the Header/Footer dialog runs for Edit and New: this dialog, modally.
void RunHeaderFooterLayout(::Window* dialog, int16_t kind, ReportLibraryItem& item);
// Setup > Headers/Footers...: the Header/Footer dialog whose Edit and New open the layout.
void RunHeaderFooterDialogWithLayout(::Window* owner, ChangeNode* parentNode);
