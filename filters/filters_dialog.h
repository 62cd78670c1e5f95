// The Filters dialog (Setup > Task Filters... or Resource Filters...): the filters of one set
// in list order, with New and Edit... (which open the Edit Filter dialog), Copy and Delete.
// Those act on the set at once; OK makes the filter selected in the list the set's active
// filter, tells the views when it changed, and records the choice while a batch is recorded.
//
// Deleting the active filter makes "All Tasks" or "All Resources" active and tells the views,
// so that nothing keeps a filter that no longer exists.
#pragma once

#include "draw/standard_dialog.h"
#include "filters/filter_set_context.h"
#include "platform/classlib/list_box.h"

#include <cstdint>
#include <memory>
#include <string>

class ChangeNode;
class Filter;
class Window;

namespace filters_dialog_ids {
inline constexpr uint16_t Dialog = 5220;
inline constexpr uint16_t New = 5221;
inline constexpr uint16_t Copy = 5222;
inline constexpr uint16_t Edit = 5223;
inline constexpr uint16_t Delete = 5224;
inline constexpr uint16_t FilterList = 5225;
inline constexpr uint16_t TaskHelp = 5226;
inline constexpr uint16_t ResourceHelp = 5227;
inline constexpr uint16_t TaskCaption = 1360;      // Task Filters
inline constexpr uint16_t ResourceCaption = 1361;  // Resource Filters
inline constexpr uint16_t UntitledName = 1257;     // Untitled
inline constexpr uint16_t CopyInfix = 6040;        // " Copy "
}  // namespace filters_dialog_ids

namespace filters_dialog_messages {
inline constexpr uint16_t CannotEdit = 481;    // You cannot edit that filter.
inline constexpr uint16_t CannotDelete = 482;  // You cannot delete that filter.
inline constexpr uint16_t CannotCopy = 489;    // You cannot copy that filter.
inline constexpr uint16_t InUse = 6208;        // Cannot delete filter "%s".  It is used by %s.
}  // namespace filters_dialog_messages

class FiltersDialog : public StandardDialog {
public:
    // kind: filter_kinds::Task or Resource.
    FiltersDialog(::Window* parent, ChangeNode* parentNode, int16_t kind);
    ~FiltersDialog() override;

    ListBox& Filters() { return *list_; }
    int16_t CurrentIndex() const { return currentIndex_; }
    FilterSetContext& Context() { return context_; }

    long ButtonClick(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long ListBoxClk(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

private:
    Filter* FilterAtCurrent() const;
    void TakeSelection();
    void NewFilter();
    void CopyFilter();
    void EditFilter();
    void DeleteFilter();
    // Runs the Edit Filter dialog on the context's selected filter.
    void RunEditFilter(bool isNew);
    void SelectEntry(int16_t index);
    std::string ProposedNewName() const;
    std::string ProposedCopyName(const std::string& copied) const;

    int16_t kind_;
    FilterSetContext context_;
    std::unique_ptr<ListBox> list_;
    int16_t currentIndex_ = 0;
    uint16_t lastButton_ = 0;
};

// The filter services' entry: the dialog on a set, run modally.
void RunFiltersDialog(::Window* owner, ChangeNode* parentNode, int16_t kind);

// Who, other than a filter of either set or a graph, uses the filter: a formula field of any
// kind ("Formula" and its name in text). False when none does.
bool FormulaUsingFilter(Filter* filter, std::string* text);
