// PredecessorPane: the Predecessors template pane, a sheet of the predecessor links of the
// active project's active task. Row n is the task's n-th link; an empty entry row at the end
// takes a task number or name and links that task as a new finish-to-start predecessor. Its
// columns are the predecessor pane's default column set over the link record's fields. Links
// are changed through the link record's field interface; a typed predecessor that is already
// one, or that would close a circle of links, is refused with its message.
#pragma once

#include <cstdint>
#include <string>

#include "grid/command_target_hold.h"
#include "core/change_codes.h"
#include "grid/edit_sheet.h"

struct ColumnEntry;
class ColumnSet;
class Link;
class Project;
class Task;

namespace predecessor_pane_strings {
inline constexpr uint16_t kNoActiveTask = 4090;
inline constexpr uint16_t kTaskFirst = 4091;
inline constexpr uint16_t kAlreadyPredecessor = 4092;
inline constexpr uint16_t kCircularLink = 136;  // "Selecting task "%s" would make a circular link."
inline constexpr uint16_t kCutData = 4093;
inline constexpr uint16_t kCopyData = 4094;
inline constexpr uint16_t kPasteData = 4095;
inline constexpr uint16_t kDelete = 4096;
inline constexpr uint16_t kClearData = 4097;
inline constexpr uint16_t kEditNew = 4098;
}  // namespace predecessor_pane_strings

inline constexpr uint16_t kPredecessorPaneHelp = 7012;
inline constexpr int16_t kPredecessorsChanged = change_codes::kLinksChanged;
inline constexpr int16_t kPredecessorPaneFocus = change_codes::kPredecessorSheetActive;

class PredecessorPane final : public EditSheet {
public:
    PredecessorPane(::Window* parent, ChangeNode* ownerNode, const EditBarParts& editBar);
    ~PredecessorPane() override;

    // The active project's active task, null without one.
    static Task* ActiveTask();

    // ---- Grid hooks ----
    int32_t RowCount() override;
    int32_t ColumnCount() override;
    std::string CellText(int32_t row, int32_t column) override;
    FontEntry* ColumnTitle(int32_t column, std::string& text) override;
    int16_t TitleRowHeight() override;
    int16_t RowHeight(int32_t row) override;
    int16_t ColumnWidth(int32_t column) override;
    bool SetColumnWidth(int32_t column, int16_t pixels) override;
    bool IsColumnFixed(int32_t column) override;
    int16_t ColumnAlignment(int32_t row, int32_t column) override;
    bool ShowHorizontalGrid() override;
    bool ShowVerticalGrid() override;
    bool IsCellReadOnly(int32_t row, int32_t column) override;
    int16_t TextLimit(int32_t row, int32_t column) override;
    // On a link row, a field with a choice handler (the Relation's three kinds, a calendar).
    bool HasDropList(int32_t row, int32_t column) override;
    void FillCellDropList(ListBox& list, int32_t row, int32_t column) override;
    void CellDoubleClick(int32_t row, int32_t column) override;
    void Deactivate() override {}
    [[nodiscard]] bool CommitCell(const char* text, int32_t row, int32_t column) override;
    bool Command(int16_t commandId) override;
    long FocusChange(const FocusChangeEvt& event) override;
    long HelpRequest(const Event& event) override;
    void Notify(const ChangeRecord& record) override;

    // ---- Editable layer ----
    // The Edit layer's items; with an active task also Next Task and Previous Task. Insert
    // Before, Insert After and Clear stay disabled.
    void EditMenuInit(win::HMENU bar) override;
    int32_t TrailingRows() override;
    bool CanCopy() override;
    bool CanCut() override;
    void ClearCell(int32_t, int32_t) override {}
    void BeginPaste(bool rows) override;
    void EndPaste(bool rows) override;
    void Delete() override;
    int16_t ColumnFieldId(int32_t column) override;

    // Links the task named by the text as a new predecessor of the active task; false (with
    // the message shown) when it is refused.
    [[nodiscard]] bool NewPredecessorFromText(int16_t field, const char* text, bool pasting);
    // A typed Pred# or Predecessor Name of an existing link.
    [[nodiscard]] bool EditPredecessorLink(int16_t field, const char* text, int32_t row, bool pasting);

private:
    ColumnSet* Columns() const;
    const ColumnEntry* EntryOfColumn(int32_t column) const;
    Link* LinkOfRow(int32_t row) const;
    int32_t LinkCount() const;
    // The task the text names for a reference field, through the link prototype; null (the
    // record's message shown) when it names none.
    Task* CandidateFromText(int16_t field, const char* text);
    void Repaint();
    void LinksChanged();
    // Ends the pane's own edit of the links (model/edit_commit.h): the project unsaved, the
    // schedule brought up to date, change code 22 broadcast once from the pane.
    void CommitLinks(Project* edited);

    CommandTargetHold commandTarget_{*this};
};
