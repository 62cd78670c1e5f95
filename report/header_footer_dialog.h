// The Header/Footer dialog: the page headers and page footers of the header/footer library,
// the one of each to print chosen in its list, and items made, copied, deleted and edited in
// their layout. While it is open both libraries have no active item: each holds a copy of the
// item that was active, which keeps printing as the current header or footer until OK
// destroys it and activates the chosen items. Only OK ends the dialog.
#pragma once

#include <cstdint>
#include <memory>

#include "draw/standard_dialog.h"
#include "platform/classlib/control.h"
#include "platform/classlib/list_box.h"

class ReportLibrary;
class ReportLibraryItem;

// Edits one page header (kind 2) or page footer (kind 3) in its layout, modally on the dialog.
using HeaderFooterLayoutRunner = void (*)(::Window* dialog, int16_t kind, ReportLibraryItem& item);

// The items active when the dialog opens, taken out of their libraries.
struct HeldPageItems {
    std::unique_ptr<ReportLibraryItem> header;
    std::unique_ptr<ReportLibraryItem> footer;
    // The copies that took their places in the libraries.
    ReportLibraryItem* headerCopy = nullptr;
    ReportLibraryItem* footerCopy = nullptr;
};

// Copies of the active page header and footer put in their libraries in place of the items,
// which the held items take; both libraries are left without an active item while the
// current header and footer stay the held ones. False, and nothing changed, when a copy
// cannot be made.
bool HoldActivePageItems(HeldPageItems& held);

class HeaderFooterDialog : public StandardDialog {
public:
    HeaderFooterDialog(::Window* parent, ChangeNode* parentNode, HeldPageItems held,
                       HeaderFooterLayoutRunner runLayout);
    // A dialog ended otherwise than by OK still activates the chosen items, so that the
    // current header and footer never stay on the held items it destroys.
    ~HeaderFooterDialog() override;

    long ButtonClick(const ControlEvt& event) override;
    long ListBoxSel(const ControlEvt& event) override;
    long ListBoxClk(const ControlEvt& event) override;
    long HelpRequest(const Event& event) override;

    ListBox& HeaderList() { return headerList_; }
    ListBox& FooterList() { return footerList_; }
    int16_t HeaderIndex() const { return headerIndex_; }
    int16_t FooterIndex() const { return footerIndex_; }

private:
    // One of the two groups: its library kind, list and chosen position.
    struct Group {
        int16_t kind;
        ListBox& list;
        int16_t& index;
    };
    Group HeaderGroup() { return {kPageHeader, headerList_, headerIndex_}; }
    Group FooterGroup() { return {kPageFooter, footerList_, footerIndex_}; }
    void Fill(const Group& group);
    void Edit(const Group& group, ReportLibraryItem* item);
    void AddNew(const Group& group);
    void Delete(const Group& group);
    void Copy(const Group& group);
    void Conclude();

    static constexpr int16_t kPageHeader = 2;
    static constexpr int16_t kPageFooter = 3;

    int16_t headerIndex_ = -1;
    int16_t footerIndex_ = -1;
    HeldPageItems held_;
    HeaderFooterLayoutRunner runLayout_;
    PushButton headerNew_, headerCopy_, headerDelete_, headerEdit_;
    PushButton footerNew_, footerCopy_, footerDelete_, footerEdit_;
    ListBox headerList_;
    ListBox footerList_;
    uint8_t concluded_ = 0;
};

// Setup > Headers/Footers... and the preview's header/footer button: the dialog run modally
// on the owner; "Out of memory. ..." instead when the active items cannot be copied.
void RunHeaderFooterDialog(::Window* owner, ChangeNode* parentNode);
// The same with the layout editing of the caller's choosing.
void RunHeaderFooterDialogWith(::Window* owner, ChangeNode* parentNode, HeaderFooterLayoutRunner runLayout);
