// The user's reports, page headers and page footers: three libraries of named items, one per
// kind, each with one active item. The active report is the one the report view edits and
// prints; the active page header and footer print on the pages of every printed view. Making
// an item active points the current trees (and, for a report, the current report settings) at
// the item's, so that the editor, the runs and the print jobs follow it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/locked_file.h"
#include "core/string.h"

class BaseListBox;
class ChangeNode;
class ReportClipboard;
class ReportEditorModel;
class ReportSettings;
class ReportTree;

class ReportLibraryItem {
public:
    // The name a new item takes.
    static constexpr uint16_t kUntitledId = 1257;

    // Named "Untitled"; with build set, the default skeleton of the kind and, for a report,
    // new default settings; with build clear neither (the caller supplies them).
    ReportLibraryItem(bool build, int16_t kind);
    ~ReportLibraryItem();
    ReportLibraryItem(const ReportLibraryItem&) = delete;
    ReportLibraryItem& operator=(const ReportLibraryItem&) = delete;

    ReportTree* Tree() const { return tree_.get(); }
    void SetTree(std::unique_ptr<ReportTree> tree);
    ReportSettings* Settings() const { return settings_.get(); }
    void SetSettings(std::unique_ptr<ReportSettings> settings);
    const String& Name() const { return name_; }
    void SetName(const char* name) { name_ = name; }
    // Whether building the skeleton or the settings ran out of memory.
    bool IsWhole(int16_t kind) const;

    // The placement's fillers, page markers and repeated copies taken out of the tree.
    void DropFillerCells();

private:
    std::unique_ptr<ReportTree> tree_;
    std::unique_ptr<ReportSettings> settings_;
    String name_{80};
};

// A deep copy with the same name; null when the source lacks its tree or settings or memory
// runs out (nothing of the copy is left then).
std::unique_ptr<ReportLibraryItem> CopyLibraryItem(const ReportLibraryItem& item, int16_t kind);

class ReportLibrary {
public:
    using ItemList = std::vector<std::unique_ptr<ReportLibraryItem>>;

    // kind: kReportBodyKind, kPageHeaderKind or kPageFooterKind.
    explicit ReportLibrary(int16_t kind);
    ~ReportLibrary();
    ReportLibrary(const ReportLibrary&) = delete;
    ReportLibrary& operator=(const ReportLibrary&) = delete;

    int16_t Kind() const { return kind_; }
    LockedFile& File() { return file_; }
    const LockedFile& File() const { return file_; }
    const ItemList& Items() const { return items_; }
    size_t Count() const { return items_.size(); }
    ReportLibraryItem* Active() const { return active_; }

    // ---- Positions ----
    ReportLibraryItem* First() const;
    ReportLibraryItem* Last() const;
    ReportLibraryItem* NextOf(const ReportLibraryItem* item) const;
    ReportLibraryItem* Previous(const ReportLibraryItem* item) const;
    int32_t IndexOf(const ReportLibraryItem* item) const;
    ReportLibraryItem* Nth(int32_t index) const;
    int32_t ActiveIndex() const { return IndexOf(active_); }

    // ---- Names (compared without regard to case) ----
    // Before the first item whose name compares greater, so that equal names keep the order
    // in which they came; answers the item.
    ReportLibraryItem* InsertSorted(std::unique_ptr<ReportLibraryItem> item);
    bool NameExists(const char* name) const { return FindByName(name) != nullptr; }
    ReportLibraryItem* FindByName(const char* name) const;
    // The item (not in the library yet) takes the first free "Untitled n", or the first free
    // "<its name> Copy n".
    void NameNewItem(ReportLibraryItem& item) const;
    void NameCopy(ReportLibraryItem& item) const;

    // ---- Items ----
    // A new item of the skeleton, freely named; null when memory runs out.
    ReportLibraryItem* NewItem(bool select);
    ReportLibraryItem* CopyActive(bool select);
    // Never deletes the last item (false). Deleting the active item makes its successor, or
    // its predecessor when it is the last, the active one.
    bool Delete(ReportLibraryItem* item, bool select);
    bool DeleteActive(bool select) { return Delete(active_, select); }
    // Takes the item out of the library without destroying it (it may not be the active one).
    std::unique_ptr<ReportLibraryItem> Unlink(const ReportLibraryItem* item);
    // The item moved to its place in name order after a rename (it stays active if it was).
    void Resort(const ReportLibraryItem* item);
    void SetActive(ReportLibraryItem* item);

    void FillListBox(BaseListBox& list) const;
    // Every item's fonts resolved again; true when any changed.
    bool RemapFonts();

    // ---- Loading and saving ----
    // Swaps in what a clean read gave: the items (the library's own go with the old list)
    // and the item to make active, which must be one of them.
    ItemList TakeItems(ItemList items);
    // The active item is forgotten without anything else changing (a library being emptied).
    void ForgetActive();

private:
    ItemList::iterator Find(const ReportLibraryItem* item);
    // The application-wide active item of the kind and the current trees follow the item.
    void PublishActive(ReportLibraryItem* item) const;

    LockedFile file_;
    ItemList items_;
    ReportLibraryItem* active_ = nullptr;
    int16_t kind_;
};

// ---- The three libraries of the run ----
void CreateReportLibraries();
void DestroyReportLibraries();
ReportLibrary* TheReportLibrary();
ReportLibrary* TheHeaderLibrary();
ReportLibrary* TheFooterLibrary();
ReportLibrary* LibraryOfKind(int16_t kind);

// The active items; setting one points the current tree of its kind (and for a report the
// current report settings) at the item's, or at none.
ReportLibraryItem* ActiveReportItem();
ReportLibraryItem* ActiveHeaderItem();
ReportLibraryItem* ActiveFooterItem();
void SetActiveReportItem(ReportLibraryItem* item);
void SetActiveHeaderItem(ReportLibraryItem* item);
void SetActiveFooterItem(ReportLibraryItem* item);

// An "Untitled" item of the kind (no number), put in name order and made active when select
// is set; null when memory runs out.
ReportLibraryItem* AddNewReport(bool select);
ReportLibraryItem* AddNewPageHeader(bool select);
ReportLibraryItem* AddNewPageFooter(bool select);

// The library left with one new active "Untitled" item; false (and the library as it was)
// when it cannot be made.
bool ResetReportLibrary();
bool ResetHeaderLibrary();
bool ResetFooterLibrary();

// The item of that name made active; false when none has it (the active item stays).
bool ActivateReportByName(const char* name);
bool ActivateHeaderByName(const char* name);
bool ActivateFooterByName(const char* name);

// While a batch is recorded, the activation is recorded as a selection by name.
void RecordSetActiveReport(const char* name);
void RecordSetActiveHeader(const char* name);
void RecordSetActiveFooter(const char* name);

// The layout editor while it is open: its selection is cleared before library items change
// under it, and its change node tells the views (code 98) when the active report changed.
struct OpenLayoutEditor {
    ChangeNode* node = nullptr;
    ReportEditorModel* model = nullptr;
    // The editor's own clipboard, whose item keeps fonts of the pool too.
    ReportClipboard* clipboard = nullptr;
};
OpenLayoutEditor& TheOpenLayoutEditor();
void ClearLayoutEditorSelection();

// Start-up: the cell widths of the start-up trees and the time scale's widths set to 20
// characters, before the libraries are read.
void ResetStartupDefinitions();
// Start-up, once the main frame is up: the report and header/footer libraries read from
// their files, and every library still without an active item given a new one.
void StartReportLibraries();
