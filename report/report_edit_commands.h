// The layout editor's commands on its selection: cut, copy, paste, clear, delete, insert
// before and after, page breaks and the format buttons. They change the tree the editor's
// model shows through the editor's own clipboard (never the program's), refuse with one of
// the report writer's messages when the selection does not fit the command, leaving tree
// and selection as they were, and mark the report library (or the header/footer library)
// changed. None of them is recorded for undo.
#pragma once

#include <cstdint>
#include <functional>

class ReportBlock;
class ReportCell;
class ReportClipboard;
class ReportEditorModel;
class ReportLine;

namespace ReportEditMessage {
inline constexpr uint16_t OutOfMemory = 6801;
inline constexpr uint16_t MemoryError = 6803;
inline constexpr uint16_t NothingToPaste = 6804;
inline constexpr uint16_t SelectCellToPasteCell = 6805;
inline constexpr uint16_t SelectRowToPasteRow = 6806;
inline constexpr uint16_t CannotPasteIntoBlock = 6807;
inline constexpr uint16_t SelectCellOrRow = 6808;
inline constexpr uint16_t SelectRowOrBlock = 6809;
inline constexpr uint16_t NoPageBreakAfterReport = 6810;
inline constexpr uint16_t CannotDeleteCell = 6811;
inline constexpr uint16_t CannotDeleteRow = 6812;
inline constexpr uint16_t CannotDeleteReport = 6813;
inline constexpr uint16_t CannotCutBlock = 6814;
inline constexpr uint16_t CannotCutCell = 6815;
inline constexpr uint16_t CannotCutRow = 6816;
inline constexpr uint16_t NoRowBesideReport = 6821;
}  // namespace ReportEditMessage

// The command ids of the layout editor's menu items and buttons.
namespace ReportEditCommand {
inline constexpr uint16_t CutItem = 229;
inline constexpr uint16_t CopyItem = 230;
inline constexpr uint16_t PasteItem = 231;
inline constexpr uint16_t ClearItem = 232;
inline constexpr uint16_t DeleteItem = 234;
inline constexpr uint16_t InsertBeforeItem = 235;
inline constexpr uint16_t InsertAfterItem = 321;
inline constexpr uint16_t PageBreakItem = 760;
inline constexpr uint16_t TextFileItem = 761;
inline constexpr uint16_t LoopThroughItem = 262;
inline constexpr uint16_t CutButton = 482;
inline constexpr uint16_t CopyButton = 486;
inline constexpr uint16_t PasteButton = 490;
inline constexpr uint16_t InsertBeforeButton = 494;
inline constexpr uint16_t InsertAfterButton = 498;
inline constexpr uint16_t DeleteButton = 502;
inline constexpr uint16_t LoopThroughButton = 576;
inline constexpr uint16_t JustifyLeftButton = 580;
inline constexpr uint16_t JustifyCentreButton = 584;
inline constexpr uint16_t JustifyRightButton = 588;
inline constexpr uint16_t BordersButton = 592;
}  // namespace ReportEditCommand

class ReportEditCommands {
public:
    ReportEditCommands(ReportEditorModel& model, ReportClipboard& clipboard);
    ReportEditCommands(const ReportEditCommands&) = delete;
    ReportEditCommands& operator=(const ReportEditCommands&) = delete;

    void CutSelection();
    void CopySelection();
    void PasteSelection();
    void ClearSelection();
    void DeleteSelection();
    // A new row or cell before (after) the selection, formatted like it.
    void InsertRow(bool before);
    void InsertPageBreak();
    // A format property (ReportProperty) set on the selected cell, row or block.
    void ApplyToSelection(int16_t property, uint8_t value);
    // All four borders of the selection on, or off when they all are on.
    void ToggleBorders();
    // The selected row (the selected cell's row, or the only row of the selected block) goes
    // into a new block of the record kind that chooseKind picks for the row's block (0 for
    // none); a kind the block does not allow changes nothing.
    using KindChooser = std::function<uint32_t(ReportBlock& block)>;
    void LoopThrough(const KindChooser& chooseKind);

    // Whether the menu item of the command can act on the selection (the Edit menu's
    // enabling); false for ids that are not the editor's.
    bool ItemEnabled(uint16_t item) const;

private:
    bool Removable(const ReportCell& cell) const;
    bool TimeScaled() const;
    void MarkChanged() const;
    // The tree measured and laid out again and both panes repainted.
    void Refresh() const;
    void PasteRowBefore(ReportLine& reference, bool selectWithRedraw);

    ReportEditorModel& model_;
    ReportClipboard& clipboard_;
};
