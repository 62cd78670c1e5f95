/*
 * Keeps the two node-view records alive between their Make and Destroy calls and moves them to and
 * from the settings file. Make publishes a record through the network view services and registers
 * its read and write functions as owner of its section, so later traffic arrives through those
 * callbacks. Both callbacks and services hold plain pointers into the record, which is why Destroy
 * withdraws them before freeing it. Reading and writing must agree on field order, since the
 * binary form carries no keys for the record's own fields.
 */
#include "network/node_view_preferences.h"

#include <cmath>
#include <memory>

#include "core/disk_file.h"
#include "draw/font_pool.h"
#include "files/all_settings.h"
#include "files/services/settings_section_ids.h"
#include "files/settings_file.h"
#include "gantt/stored_block.h"

namespace {

constexpr uint16_t kRelationshipModeKey = 2361;
constexpr uint16_t kNetworkWidthKey = 2362;
constexpr uint16_t kTreeWidthKey = 2366;
// A two-byte link type followed by an eight-byte width; the tree's record has the width alone. A
// field added to a writer must be added here and to the reader too.
constexpr uint32_t kNetworkRecordBytes = 10;
constexpr uint32_t kTreeRecordBytes = 8;

// A chart's share of its view's width: a share of none or all would leave one pane without
// room, which the divider can never give.
bool ValidWidth(double width) { return std::isfinite(width) && width > 0.0 && width < 1.0; }

// Accepts 0 to 2, relying on the link types being numbered consecutively; a stored 3 or -1 leaves
// the current type in place.
void KeepLinkType(NetworkPrefs& prefs, int16_t linkType)
{
    if (linkType >= link_types::FinishStart && linkType <= link_types::FinishFinish)
        prefs.linkType = linkType;
}

// A template because the two records inherit chartWidth from unrelated bases. With 0.8 held, a
// stored 0.65 replaces it, while 1.0 or NaN leaves 0.8.
template <class Prefs>
void KeepWidth(Prefs& prefs, double width)
{
    if (ValidWidth(width))
        prefs.chartWidth = width;
}

std::unique_ptr<NetworkPrefs>& NetworkRecord()
{
    static std::unique_ptr<NetworkPrefs> record;
    return record;
}

std::unique_ptr<OutlineTreePrefs>& TreeRecord()
{
    static std::unique_ptr<OutlineTreePrefs> record;
    return record;
}

template <class Prefs>
void OwnSection(uint16_t sectionId, Prefs& prefs, bool (*read)(Prefs&, SettingsFile&, bool),
                bool (*write)(Prefs&, SettingsFile&, bool))
{
    // The callbacks outlive this call, so they copy a pointer; capturing the reference by value
    // would try to copy the record, which its deleted copy constructor forbids. The record must
    // therefore stay at its address until its section is unregistered.
    Prefs* owner = &prefs;
    GetSettingsOwners().Register(
        sectionId, {[owner, read](SettingsFile& file, bool binary) { return read(*owner, file, binary); },
                    [owner, write](SettingsFile& file, bool binary) { return write(*owner, file, binary); }});
}

// The pool forgets the record's font slot before the record goes.
void ForgetFontSlot(FontEntry*& slot)
{
    if (FontPool* pool = TheFontPool())
        pool->UnregisterReference(&slot);
    slot = nullptr;
}

}  // namespace

bool ReadNetworkPrefs(NetworkPrefs& prefs, SettingsFile& file, bool binary)
{
    if (binary) {
        DiskFile& disk = file.File();
        if (!ReadSectionId(disk, settings_sections::NetworkDiagram) || !prefs.format.Read(file, true))
            return false;
        uint8_t bytes[kNetworkRecordBytes];
        if (!disk.ReadExact(bytes, sizeof bytes))
            return false;
        // Decoding starts only once all ten bytes are in, so a short read leaves link type and
        // width untouched, though the format has already been read by then.
        StoredBlockReader block(bytes);
        KeepLinkType(prefs, block.Short());
        KeepWidth(prefs, block.Double());
        return true;
    }
    if (!file.SelectSection(settings_sections::NetworkDiagram))
        return false;
    (void)prefs.format.Read(file, false);  // the keyword form always reads
    // Seeded with the current value and passed on only if the key was read, so a missing key
    // changes nothing.
    int16_t linkType = prefs.linkType;
    if (file.GetShort(kRelationshipModeKey, linkType))
        KeepLinkType(prefs, linkType);
    double width = prefs.chartWidth;
    if (file.GetDouble(kNetworkWidthKey, width))
        KeepWidth(prefs, width);
    return true;
}

bool WriteNetworkPrefs(NetworkPrefs& prefs, SettingsFile& file, bool binary)
{
    if (binary) {
        DiskFile& disk = file.File();
        StoredBlockWriter block;
        block.Short(prefs.linkType);
        block.Double(prefs.chartWidth);
        // The && chain fixes the order as id, format, record bytes, and stops at the first
        // failure.
        return WriteSectionId(disk, settings_sections::NetworkDiagram) && prefs.format.Write(file, true) &&
               disk.WriteExact(block.Bytes().data(), uint32_t(block.Bytes().size()));
    }
    if (!file.SelectOrAddSection(settings_sections::NetworkDiagram))
        return false;
    bool good = prefs.format.Write(file, false);
    // The put stands left of && so that it runs even when an earlier write failed; good still
    // remembers that failure.
    good = file.PutShort(kRelationshipModeKey, prefs.linkType) && good;
    return file.PutDouble(kNetworkWidthKey, prefs.chartWidth, 2) && good;
}

bool ReadTreePrefs(OutlineTreePrefs& prefs, SettingsFile& file, bool binary)
{
    if (binary) {
        DiskFile& disk = file.File();
        if (!ReadSectionId(disk, settings_sections::OutlineTree) || !prefs.format.Read(file, true))
            return false;
        uint8_t bytes[kTreeRecordBytes];
        if (!disk.ReadExact(bytes, sizeof bytes))
            return false;
        StoredBlockReader block(bytes);
        KeepWidth(prefs, block.Double());
        return true;
    }
    if (!file.SelectSection(settings_sections::OutlineTree))
        return false;
    (void)prefs.format.Read(file, false);  // the keyword form always reads
    double width = prefs.chartWidth;
    if (file.GetDouble(kTreeWidthKey, width))
        KeepWidth(prefs, width);
    return true;
}

bool WriteTreePrefs(OutlineTreePrefs& prefs, SettingsFile& file, bool binary)
{
    if (binary) {
        DiskFile& disk = file.File();
        StoredBlockWriter block;
        block.Double(prefs.chartWidth);
        return WriteSectionId(disk, settings_sections::OutlineTree) && prefs.format.Write(file, true) &&
               disk.WriteExact(block.Bytes().data(), uint32_t(block.Bytes().size()));
    }
    if (!file.SelectOrAddSection(settings_sections::OutlineTree))
        return false;
    const bool good = prefs.format.Write(file, false);
    return file.PutDouble(kTreeWidthKey, prefs.chartWidth, 2) && good;
}

void MakeNetworkPreferences()
{
    NetworkRecord() = std::make_unique<NetworkPrefs>();
    // The services see only the base part of the record; the node format is reached through
    // RegisteredNetworkPrefs.
    GetNetworkViewServices().networkPreferences = NetworkRecord().get();
    OwnSection(settings_sections::NetworkDiagram, *NetworkRecord(), &ReadNetworkPrefs, &WriteNetworkPrefs);
}

void DestroyNetworkPreferences()
{
    if (!NetworkRecord())
        return;
    // Unregistering comes first because the callbacks point at the record. With the services'
    // pointer null, GetNetworkViewPrefs falls back to its defaults. The font slot lies inside the
    // record, so it is released before the reset.
    GetSettingsOwners().Unregister(settings_sections::NetworkDiagram);
    GetNetworkViewServices().networkPreferences = nullptr;
    ForgetFontSlot(NetworkRecord()->nodeFont);
    NetworkRecord().reset();
}

void MakeTreePreferences()
{
    TreeRecord() = std::make_unique<OutlineTreePrefs>();
    GetNetworkViewServices().treePreferences = TreeRecord().get();
    OwnSection(settings_sections::OutlineTree, *TreeRecord(), &ReadTreePrefs, &WriteTreePrefs);
}

void DestroyTreePreferences()
{
    if (!TreeRecord())
        return;
    // Same order as for the network record: callbacks, services' pointer, font slot, then the
    // memory.
    GetSettingsOwners().Unregister(settings_sections::OutlineTree);
    GetNetworkViewServices().treePreferences = nullptr;
    ForgetFontSlot(TreeRecord()->nodeFont);
    TreeRecord().reset();
}

NetworkPrefs* RegisteredNetworkPrefs() { return NetworkRecord().get(); }
OutlineTreePrefs* RegisteredTreePrefs() { return TreeRecord().get(); }
