/*
 * Keeps the report definitions of a run in three libraries, one each for report bodies, page
 * headers and page footers. A library owns its items in the order of their names and marks at most
 * one as active. SetActive and PublishActive copy the active item, its tree and, for a body, its
 * settings into the shared report context, which holds them without owning them, so an item has to
 * leave the context before it is destroyed. The free functions at the end pick the library by kind
 * and pass the work on to it. CreateReportLibraries comes first, then StartReportLibraries, which
 * loads the stored definitions and fills the gaps, and DestroyReportLibraries last.
 */
#include "report/report_library.h"

#include <algorithm>

#include "core/change_codes.h"
#include "core/change_node.h"
#include "core/res_message.h"
#include "files/services/files_services.h"
#include "files/setup_file_flags.h"
#include "frame/services/batch_services.h"
#include "frame/services/frame_services.h"
#include "platform/classlib/list_box.h"
#include "report/report_context.h"
#include "report/report_editor_model.h"
#include "report/report_item.h"
#include "report/report_settings.h"
#include "report/report_time_scale.h"
#include "report/report_tree.h"

namespace {

constexpr uint16_t kCopyInfixId = 6040;
constexpr int kNumberedNameRoom = 90;
constexpr int kCopyInfixRoom = 11;

// The slot of a kind, which may be empty. The kind is clamped, so that the index stays within the
// array: 2 gives slot 1, and 7 is taken as 3 and gives slot 2. Callers that must refuse a wrong
// kind go through LibraryOfKind.
std::unique_ptr<ReportLibrary>& OwnedLibrary(int16_t kind)
{
    static std::unique_ptr<ReportLibrary> libraries[3];
    return libraries[std::clamp<int16_t>(kind, kReportBodyKind, kPageFooterKind) - 1];
}

String UntitledName() { return String(LoadResText(ReportLibraryItem::kUntitledId).c_str()); }

}  // namespace

// ---- Items ----

ReportLibraryItem::ReportLibraryItem(bool build, int16_t kind) : name_(UntitledName())
{
    // Without build the item has a name but no tree or settings; CopyLibraryItem fills such an
    // item through the setters.
    if (!build)
        return;
    tree_ = std::make_unique<ReportTree>(true, kind);
    if (kind == kReportBodyKind)
        settings_ = std::make_unique<ReportSettings>();
}

// Defined here, where ReportTree and ReportSettings are complete types, because a unique_ptr needs
// that to delete what it owns.
ReportLibraryItem::~ReportLibraryItem() = default;

// The previous tree is destroyed by the assignment. The report context keeps the tree it was given
// at publishing, so a tree set on the active item reaches it with the next publishing.
void ReportLibraryItem::SetTree(std::unique_ptr<ReportTree> tree) { tree_ = std::move(tree); }

void ReportLibraryItem::SetSettings(std::unique_ptr<ReportSettings> settings) { settings_ = std::move(settings); }

// Tells whether building succeeded: a tree can exist without a root when memory ran out. Settings
// count for a report body alone; a header or footer is whole with its tree.
bool ReportLibraryItem::IsWhole(int16_t kind) const
{
    return tree_ && tree_->Root() && (kind != kReportBodyKind || settings_);
}

void ReportLibraryItem::DropFillerCells()
{
    if (tree_ && tree_->Root())
        tree_->Root()->RemoveFillerCells();
}

// Builds an independent copy that belongs to no library yet and still has the name of its source;
// NameCopy makes the name unique. The editor's selection is cleared first, even when the copy then
// fails. Null when the source is incomplete or its tree cannot be cloned.
std::unique_ptr<ReportLibraryItem> CopyLibraryItem(const ReportLibraryItem& item, int16_t kind)
{
    ClearLayoutEditorSelection();
    if (!item.Tree() || !item.Tree()->Root() || (kind == kReportBodyKind && !item.Settings()))
        return nullptr;
    auto copy = std::make_unique<ReportLibraryItem>(false, kind);
    if (kind == kReportBodyKind)
        copy->SetSettings(std::make_unique<ReportSettings>(*item.Settings()));
    auto tree = std::make_unique<ReportTree>(false, kind);
    std::unique_ptr<ReportBlock> root = item.Tree()->Root()->Clone();
    if (!root)
        return nullptr;
    // The filler cells go from the clone, so the source keeps its own and may stay on display.
    root->RemoveFillerCells();
    tree->SetRoot(std::move(root));
    copy->SetTree(std::move(tree));
    copy->SetName(item.Name().Text());
    return copy;
}

// ---- The library ----

ReportLibrary::ReportLibrary(int16_t kind) : kind_(kind) {}

ReportLibrary::~ReportLibrary()
{
    // The current pointers never outlive the items they point at.
    if (active_)
        PublishActive(nullptr);
}

ReportLibrary::ItemList::iterator ReportLibrary::Find(const ReportLibraryItem* item)
{
    return std::find_if(items_.begin(), items_.end(), [item](const auto& owned) { return owned.get() == item; });
}

ReportLibraryItem* ReportLibrary::First() const { return items_.empty() ? nullptr : items_.front().get(); }

ReportLibraryItem* ReportLibrary::Last() const { return items_.empty() ? nullptr : items_.back().get(); }

// Null for the last item and for one that is not in the library. The test for a negative index
// matters: -1 + 1 would otherwise give the first item.
ReportLibraryItem* ReportLibrary::NextOf(const ReportLibraryItem* item) const
{
    const int32_t index = IndexOf(item);
    return index < 0 ? nullptr : Nth(index + 1);
}

ReportLibraryItem* ReportLibrary::Previous(const ReportLibraryItem* item) const
{
    const int32_t index = IndexOf(item);
    return index <= 0 ? nullptr : Nth(index - 1);
}

// The position in name order, or -1 for null or an item of another library. The pointer is
// compared but not followed.
int32_t ReportLibrary::IndexOf(const ReportLibraryItem* item) const
{
    if (!item)
        return -1;
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item)
            return int32_t(i);
    return -1;
}

ReportLibraryItem* ReportLibrary::Nth(int32_t index) const
{
    return index >= 0 && size_t(index) < items_.size() ? items_[size_t(index)].get() : nullptr;
}

// Takes ownership and puts the item before the first one whose name compares greater, so among
// equal names the newcomer stands last. With A, C, C a further C goes to the end. This relies on
// the list being in order already. The returned pointer stays good while the library owns the
// item, since the list moves the owners and not the items.
ReportLibraryItem* ReportLibrary::InsertSorted(std::unique_ptr<ReportLibraryItem> item)
{
    if (!item)
        return nullptr;
    const char* name = item->Name().Text();
    const auto at = std::find_if(items_.begin(), items_.end(),
                                 [name](const auto& other) { return CompareNoCase(other->Name().Text(), name) > 0; });
    ReportLibraryItem* inserted = item.get();
    items_.insert(at, std::move(item));
    return inserted;
}

// Uses the same comparison as the sorting and returns the first match in list order. A null name
// is looked up as an empty one.
ReportLibraryItem* ReportLibrary::FindByName(const char* name) const
{
    for (const auto& item : items_)
        if (CompareNoCase(item->Name().Text(), name ? name : "") == 0)
            return item.get();
    return nullptr;
}

// Tries the numbers from 1 upwards until the library has no such name. The item should not be in
// the library yet, or its own name would count as taken. Each try starts from the plain base
// because MakeNumberedName changes the string it is given.
void ReportLibrary::NameNewItem(ReportLibraryItem& item) const
{
    const String base = UntitledName();
    for (int32_t n = 1;; ++n) {
        String name = base;
        MakeNumberedName(name, nullptr, n, kNumberedNameRoom, true);
        if (!NameExists(name.Text())) {
            item.SetName(name.Text());
            return;
        }
    }
}

void ReportLibrary::NameCopy(ReportLibraryItem& item) const
{
    const String infix(LoadResText(kCopyInfixId, kCopyInfixRoom).c_str());
    String base = item.Name();
    // A copy of a copy is numbered from the original base: if the name is AB, then the infix, then
    // 2, it is cut back to AB. A name that begins with the infix stays whole, as the cut would
    // leave nothing of it.
    if (const int16_t at = base.Find(infix); at > 0)
        base.Delete(at, base.Length() - at);
    for (int32_t n = 1;; ++n) {
        String name = base;
        MakeNumberedName(name, infix.Text(), n, kNumberedNameRoom, false);
        if (!NameExists(name.Text())) {
            item.SetName(name.Text());
            return;
        }
    }
}

ReportLibraryItem* ReportLibrary::NewItem(bool select)
{
    auto item = std::make_unique<ReportLibraryItem>(true, kind_);
    // The item is checked before it is named or inserted, so a failed build leaves the library as
    // it was.
    if (!item->IsWhole(kind_))
        return nullptr;
    NameNewItem(*item);
    ReportLibraryItem* added = InsertSorted(std::move(item));
    if (select)
        SetActive(added);
    return added;
}

ReportLibraryItem* ReportLibrary::CopyActive(bool select)
{
    if (!active_)
        return nullptr;
    std::unique_ptr<ReportLibraryItem> copy = CopyLibraryItem(*active_, kind_);
    if (!copy)
        return nullptr;
    NameCopy(*copy);
    ReportLibraryItem* added = InsertSorted(std::move(copy));
    if (select)
        SetActive(added);
    return added;
}

// Refuses the last remaining item and one that is not in the library. With select the change of
// the active item goes through SetActive, with its recording and broadcast; without it the
// pointers move on silently.
bool ReportLibrary::Delete(ReportLibraryItem* item, bool select)
{
    if (items_.size() <= 1 || IndexOf(item) < 0)
        return false;
    ReportLibraryItem* newActive = active_;
    // The successor takes over, or the predecessor at the end of the list: in A, B, C deleting the
    // active B gives C, and deleting the active C gives B. As at least two items are left at this
    // point, one of the two exists. It has to be chosen before the erase, while the item still has
    // neighbours.
    if (item == active_)
        newActive = NextOf(item) ? NextOf(item) : Previous(item);
    if (select) {
        SetActive(newActive);
    } else if (item == active_) {
        // The current pointers never stay on the item that goes.
        PublishActive(newActive);
        active_ = newActive;
    }
    items_.erase(Find(item));
    return true;
}

// Hands the item over to the caller without destroying it. The active item is refused, since the
// report context still points at it.
std::unique_ptr<ReportLibraryItem> ReportLibrary::Unlink(const ReportLibraryItem* item)
{
    const auto at = Find(item);
    if (at == items_.end() || item == active_)
        return nullptr;
    std::unique_ptr<ReportLibraryItem> taken = std::move(*at);
    items_.erase(at);
    return taken;
}

// To be called after an item in the library was renamed, because InsertSorted relies on the order.
// The item is taken out first so that its old place does not disturb the search. Its address does
// not change, so active_ and the context stay valid.
void ReportLibrary::Resort(const ReportLibraryItem* item)
{
    const auto at = Find(item);
    if (at == items_.end())
        return;
    std::unique_ptr<ReportLibraryItem> taken = std::move(*at);
    items_.erase(at);
    InsertSorted(std::move(taken));
}

void ReportLibrary::PublishActive(ReportLibraryItem* item) const
{
    switch (kind_) {
    case kPageHeaderKind:
        SetActiveHeaderItem(item);
        break;
    case kPageFooterKind:
        SetActiveFooterItem(item);
        break;
    default:
        SetActiveReportItem(item);
        break;
    }
}

// Null and the item already active are ignored without recording or broadcast; ForgetActive is the
// way to have no active item. The context and active_ are both changed before the recording and
// the broadcast, so whoever reacts to them finds the new item.
void ReportLibrary::SetActive(ReportLibraryItem* item)
{
    if (!item || item == active_)
        return;
    // What placement added to the item that stops being active stays out of files and copies.
    if (active_)
        active_->DropFillerCells();
    PublishActive(item);
    active_ = item;
    switch (kind_) {
    case kPageHeaderKind:
        RecordSetActiveHeader(item->Name().Text());
        break;
    case kPageFooterKind:
        RecordSetActiveFooter(item->Name().Text());
        break;
    default:
        // The Reports dialog records its choice when it closes; an open editor rebinds.
        if (ChangeNode* editor = TheOpenLayoutEditor().node)
            BroadcastChange(editor, change_codes::kReportLibraryChanged, -1);
        break;
    }
}

void ReportLibrary::ForgetActive()
{
    if (active_)
        PublishActive(nullptr);
    active_ = nullptr;
}

// Exchanges the whole list and gives the old one to the caller, who then owns it. The active item
// is forgotten first, as it leaves with the old list, so the caller has to activate one of the new
// items. The new list is kept in the order given and must already be sorted by name.
ReportLibrary::ItemList ReportLibrary::TakeItems(ItemList items)
{
    ForgetActive();
    ItemList old = std::move(items_);
    items_ = std::move(items);
    return old;
}

void ReportLibrary::FillListBox(BaseListBox& list) const
{
    list.Clear();
    for (const auto& item : items_)
        (void)list.AddString(item->Name().Text());  // a full list box shows what it can
}

bool ReportLibrary::RemapFonts()
{
    bool changed = false;
    for (const auto& item : items_)
        if (item->Tree())
            changed = item->Tree()->RemapFonts() || changed;
    return changed;
}

// ---- The run's libraries and active items ----

void CreateReportLibraries()
{
    for (int16_t kind = kReportBodyKind; kind <= kPageFooterKind; ++kind)
        OwnedLibrary(kind) = std::make_unique<ReportLibrary>(kind);
}

// A library with an active item clears its pointers in the report context as it goes, so the
// context must still exist. Afterwards the accessors below return null.
void DestroyReportLibraries()
{
    for (int16_t kind = kPageFooterKind; kind >= kReportBodyKind; --kind)
        OwnedLibrary(kind).reset();
}

ReportLibrary* TheReportLibrary() { return OwnedLibrary(kReportBodyKind).get(); }
ReportLibrary* TheHeaderLibrary() { return OwnedLibrary(kPageHeaderKind).get(); }
ReportLibrary* TheFooterLibrary() { return OwnedLibrary(kPageFooterKind).get(); }

ReportLibrary* LibraryOfKind(int16_t kind)
{
    return kind >= kReportBodyKind && kind <= kPageFooterKind ? OwnedLibrary(kind).get() : nullptr;
}

ReportLibraryItem* ActiveReportItem() { return TheReportContext().activeReport; }
ReportLibraryItem* ActiveHeaderItem() { return TheReportContext().activeHeader; }
ReportLibraryItem* ActiveFooterItem() { return TheReportContext().activeFooter; }

// The three pointers change together, so that the tree and settings in the context belong to the
// same item; null clears them all.
void SetActiveReportItem(ReportLibraryItem* item)
{
    ReportContext& context = TheReportContext();
    context.activeReport = item;
    context.reportTree = item ? item->Tree() : nullptr;
    context.settings = item ? item->Settings() : nullptr;
}

void SetActiveHeaderItem(ReportLibraryItem* item)
{
    TheReportContext().activeHeader = item;
    TheReportContext().pageHeaderTree = item ? item->Tree() : nullptr;
}

void SetActiveFooterItem(ReportLibraryItem* item)
{
    TheReportContext().activeFooter = item;
    TheReportContext().pageFooterTree = item ? item->Tree() : nullptr;
}

namespace {

// Unlike NewItem, this leaves the item the untitled name from its constructor, without a number.
ReportLibraryItem* AddNewOfKind(int16_t kind, bool select)
{
    ReportLibrary* library = LibraryOfKind(kind);
    if (!library)
        return nullptr;
    auto item = std::make_unique<ReportLibraryItem>(true, kind);
    if (!item->IsWhole(kind))
        return nullptr;
    ReportLibraryItem* added = library->InsertSorted(std::move(item));
    if (select)
        library->SetActive(added);
    return added;
}

// Reduces the library to one new item. That item is built before anything is removed, so a failure
// leaves the old definitions in place.
bool ResetOfKind(int16_t kind)
{
    ReportLibrary* library = LibraryOfKind(kind);
    if (!library)
        return false;
    auto fresh = std::make_unique<ReportLibraryItem>(true, kind);
    if (!fresh->IsWhole(kind))
        return false;
    // The new item goes in and becomes active first, so that the library is never without an
    // active item while the old ones go.
    ReportLibraryItem* added = library->InsertSorted(std::move(fresh));
    library->SetActive(added);
    // Delete erases from the list being walked, so the walk is left after each removal and begun
    // again: with three old items that makes three rounds. The new item is active by now, so the
    // deletions do not change the active item.
    while (library->Count() > 1)
        for (const auto& item : library->Items())
            if (item.get() != added) {
                (void)library->Delete(item.get(), true);
                break;
            }
    return true;
}

// True also when the item found was active already, in which case SetActive does nothing. An
// unknown name leaves the active item unchanged.
bool ActivateByName(int16_t kind, const char* name)
{
    ReportLibrary* library = LibraryOfKind(kind);
    ReportLibraryItem* found = library ? library->FindByName(name) : nullptr;
    if (!found)
        return false;
    library->SetActive(found);
    return true;
}

void RecordActivation(int16_t batchKind, const char* name)
{
    if (BatchIsRecording())
        (void)GetBatchServices().recordSelect(batchKind, name);  // a name too long was told
}

}  // namespace

ReportLibraryItem* AddNewReport(bool select) { return AddNewOfKind(kReportBodyKind, select); }
ReportLibraryItem* AddNewPageHeader(bool select) { return AddNewOfKind(kPageHeaderKind, select); }
ReportLibraryItem* AddNewPageFooter(bool select) { return AddNewOfKind(kPageFooterKind, select); }

bool ResetReportLibrary() { return ResetOfKind(kReportBodyKind); }
bool ResetHeaderLibrary() { return ResetOfKind(kPageHeaderKind); }
bool ResetFooterLibrary() { return ResetOfKind(kPageFooterKind); }

bool ActivateReportByName(const char* name) { return ActivateByName(kReportBodyKind, name); }
bool ActivateHeaderByName(const char* name) { return ActivateByName(kPageHeaderKind, name); }
bool ActivateFooterByName(const char* name) { return ActivateByName(kPageFooterKind, name); }

void RecordSetActiveReport(const char* name) { RecordActivation(batch_kinds::SelectReport, name); }
void RecordSetActiveHeader(const char* name) { RecordActivation(batch_kinds::SelectPageHeader, name); }
void RecordSetActiveFooter(const char* name) { RecordActivation(batch_kinds::SelectPageFooter, name); }

// One shared record of the open editor. Its model and node are tested for null before use, as no
// editor need be open.
OpenLayoutEditor& TheOpenLayoutEditor()
{
    static OpenLayoutEditor editor;
    return editor;
}

void ClearLayoutEditorSelection()
{
    if (ReportEditorModel* model = TheOpenLayoutEditor().model)
        model->ClearSelection();
}

// Works on the current definitions alone; other items in the libraries keep their widths. A
// missing tree, root or settings object is passed over.
void ResetStartupDefinitions()
{
    for (ReportTree* tree : {CurrentReportTree(), CurrentPageHeaderTree(), CurrentPageFooterTree()})
        if (tree && tree->Root())
            tree->Root()->ResetCellWidths();
    if (ReportSettings* settings = CurrentReportSettings())
        for (ReportColumn column : {ReportColumn::Description, ReportColumn::Period, ReportColumn::Total})
            settings->TimeScale().SetWidth(column, ReportTimeScale::kDefaultWidth);
}

// Loading comes before the tests, so a new definition is added just where the setup files left a
// library without an active item. A library that was not created is skipped.
void StartReportLibraries()
{
    GetFilesServices().loadSetupFiles(SetupLibraryBit::Reports);
    GetFilesServices().loadSetupFiles(SetupLibraryBit::HeadersFooters);
    if (TheReportLibrary() && !TheReportLibrary()->Active())
        (void)AddNewReport(true);  // without memory the start-up report stays current
    if (TheHeaderLibrary() && !TheHeaderLibrary()->Active())
        (void)AddNewPageHeader(true);
    if (TheFooterLibrary() && !TheFooterLibrary()->Active())
        (void)AddNewPageFooter(true);
}
