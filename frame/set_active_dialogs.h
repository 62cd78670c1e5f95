// The Set Active Task, Set Active Project and Set Active Resource dialogs: one layout over
// three record kinds. The user picks a field of the kind, types a search value ("?" stands
// for any one character, "*" ends the comparison with success; letter case counts), lists
// the matching records and makes the selected one current. The dialog keeps the records it
// lists, so OK makes exactly the selected row's record current; when the field or the value
// was changed after the list was made, OK searches again first and leaves the new list for
// the user to choose from.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw/standard_dialog.h"
#include "platform/classlib/edit.h"
#include "platform/classlib/list_box.h"

class ChangeNode;
class DataRecord;
class Project;
class Resource;
class Task;

namespace set_active_ids {
inline constexpr uint16_t TaskDialog = 1627;
inline constexpr uint16_t ProjectDialog = 4150;
inline constexpr uint16_t ResourceDialog = 1577;
// The controls follow the dialog's id: the field list, the value, Search, the result list.
inline constexpr uint16_t kFieldOffset = 1;
inline constexpr uint16_t kValueOffset = 2;
inline constexpr uint16_t kSearchOffset = 3;
inline constexpr uint16_t kListOffset = 4;
inline constexpr uint16_t HelpButton = 8;
inline constexpr uint16_t NoMatchFound = 7560;
}  // namespace set_active_ids

// The match of a field's text against a search value, as the three dialogs search.
bool MatchesSearchValue(const std::string& text, const std::string& value);

class SetActiveDialog : public StandardDialog {
public:
    static constexpr int16_t kValueChars = 254;

    ComboBox& FieldList() { return *fields_; }
    TabularListBox& Results() { return *results_; }
    std::string SearchValue() const { return value_->GetText(); }
    void SetSearchValue(const std::string& value) { value_->SetText(value.c_str()); }
    // The records the list shows, row by row.
    const std::vector<DataRecord*>& ListedRecords() const { return listed_; }

    // Lists the records whose chosen field matches the value; "No match found." when none.
    void Search();
    // OK and a double click on a row: makes the selected row's record current and ends with
    // 1; ends with 0 when no row is selected. A field or value changed since the list was
    // made is searched first and the dialog stays open.
    void TakeSelection();

    long ButtonClick(const ControlEvt& event) override;
    long ListBoxClk(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

protected:
    SetActiveDialog(::Window* parent, ChangeNode* parentNode, uint16_t dialogId, DataRecord* prototype,
                    const std::vector<int16_t>& columnChars);
    // Shows the opening value and rows: the value of the first field of the current record,
    // and that record's row selected (nothing for null).
    void OpenOn(DataRecord* current);
    void OpenOnAll(const std::string& value, DataRecord* selected);

    // Every record of the kind in the order searched; empty when there is nothing to search.
    virtual std::vector<DataRecord*> SearchedRecords() const = 0;
    virtual std::string RowText(DataRecord& record) const = 0;
    virtual void MakeCurrent(DataRecord& record) = 0;

private:
    void AddRow(DataRecord& record);
    int16_t ChosenField() const;
    void NoteSearched();
    bool ChangedSinceSearch() const;

    uint16_t dialogId_;
    DataRecord* prototype_;
    std::unique_ptr<ComboBox> fields_;
    std::unique_ptr<Edit> value_;
    std::unique_ptr<TabularListBox> results_;
    std::vector<DataRecord*> listed_;
    int16_t searchedField_ = -1;
    std::string searchedValue_;
};

class SetActiveTaskDialog final : public SetActiveDialog {
public:
    SetActiveTaskDialog(::Window* parent, ChangeNode* parentNode);

protected:
    std::vector<DataRecord*> SearchedRecords() const override;
    std::string RowText(DataRecord& record) const override;
    void MakeCurrent(DataRecord& record) override;
};

class SetActiveProjectDialog final : public SetActiveDialog {
public:
    SetActiveProjectDialog(::Window* parent, ChangeNode* parentNode);

protected:
    std::vector<DataRecord*> SearchedRecords() const override;
    std::string RowText(DataRecord& record) const override;
    void MakeCurrent(DataRecord& record) override;
};

class SetActiveResourceDialog final : public SetActiveDialog {
public:
    SetActiveResourceDialog(::Window* parent, ChangeNode* parentNode);

protected:
    std::vector<DataRecord*> SearchedRecords() const override;
    std::string RowText(DataRecord& record) const override;
    void MakeCurrent(DataRecord& record) override;
};

// Runs the dialog of the record kind (283 task, 311 project, 282 resource) modally; true when a
// record became current. What the menu commands and the status line's double clicks call.
bool RunSetActiveDialog(::Window* owner, ChangeNode* parentNode, uint16_t item);
