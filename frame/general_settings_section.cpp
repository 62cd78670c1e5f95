/*
 * Carries the general settings, the undo settings, the global preferences record, the code
 * structures and the kept fonts between the program's global objects and a settings file.
 * RegisterGeneralSettingsSection hands two callbacks to the settings owners; each goes through
 * Read or Write, which picks the binary or the text form. The binary form is positional, so its
 * reader and writer must handle the same items in the same order, while the text form finds items
 * by key. Values go straight into the shared settings objects as they are read, and fonts go
 * through the GeneralSettingsFonts given at registration, which must outlive that registration.
 */
#include "frame/general_settings_section.h"

#include <memory>
#include <string>
#include <vector>

#include "core/byte_stream.h"
#include "core/drive_helpers.h"
#include "core/res_message.h"
#include "core/string.h"
#include "core/undo_manager.h"
#include "draw/font_setting.h"
#include "files/all_settings.h"
#include "files/services/settings_section_ids.h"
#include "files/settings_file.h"
#include "frame/global_preferences_record.h"
#include "frame/little_endian_fields.h"
#include "frame/services/frame_services.h"
#include "frame/settings_file_text_store.h"
#include "model/code_structure.h"

namespace {

constexpr const char* kOpenFilesKey = "OpenFiles";
constexpr const char* kLastProjectKey = "LastProject";

// The code structures in their stored order, with the string id their text keys begin with.
struct CodeEntry {
    CodeKind kind;
    uint16_t prefixId;
};
// The binary form stores no kind that this code checks: a structure's place in this table decides
// which one it is read into, so reordering the rows would swap structures in files already
// written.
constexpr CodeEntry kCodeEntries[] = {
    {CodeKind::Wbs, code_strings::Wbs},
    {CodeKind::Obs, code_strings::Obs},
    {CodeKind::Rbs, code_strings::Rbs},
};

// The pointer sits in a function-local static and is handed out by reference, so that registration
// can assign it and GetGeneralSettingsFonts can read it through the same function.
GeneralSettingsFonts*& PublishedFonts()
{
    static GeneralSettingsFonts* fonts = nullptr;
    return fonts;
}

// The head of the binary record: the fields before the global preferences.
constexpr uint16_t kHeadBytes = 4 + 1 + 2 + 2;

bool ReadCodeStructure(ByteStream& file, CodeKind kind)
{
    if (CodeStructure* structure = GetCodeStructure(kind))
        return structure->ReadSettings(file);
    // Without the structures the record is still read through, so that what follows lines up.
    CodeStructure ignored;
    return ignored.ReadSettings(file);
}

// When the program has no structure of this kind, a default-constructed one is written in its
// place, because the reader expects one record for each row of kCodeEntries.
bool WriteCodeStructure(ByteStream& file, CodeKind kind)
{
    if (const CodeStructure* structure = GetCodeStructure(kind))
        return structure->WriteSettings(file);
    return CodeStructure().WriteSettings(file);
}

// The face comes first, then four bytes: points low byte, points high byte, bold, italic. For
// example 0A 00 01 00 is 10 points, bold and not italic. The font is filled only after both reads
// succeed, so a failed read leaves it as it was.
bool ReadStoredFont(ByteStream& file, StoredFont& font)
{
    String face;
    if (face.Read(file) != kReadGood)
        return false;
    uint8_t bytes[4] = {};
    if (!ReadExactBytes(file, bytes, sizeof bytes))
        return false;
    LittleEndianReader in(bytes);
    font.face = face.Text();
    font.points = in.Short();
    font.bold = in.Byte() != 0;
    font.italic = in.Byte() != 0;
    return true;
}

bool WriteStoredFont(ByteStream& file, const StoredFont& font)
{
    const String face(font.face.c_str());
    if (face.Write(file) != kReadGood)
        return false;
    uint8_t bytes[4] = {};
    LittleEndianWriter out(bytes);
    out.Short(font.points);
    out.Byte(font.bold ? 1 : 0);
    out.Byte(font.italic ? 1 : 0);
    return WriteExactBytes(file, bytes, sizeof bytes);
}

// The word is loaded from the resources under the same id that WriteText uses for a set flag. Text
// that does not match it reads as false, with no error.
bool IsTrueWord(const std::string& text) { return SettingsNamesEqual(text, LoadResText(kTrueWordId)); }

// A LastProject that the text form would have to cut is not written: a cut name opens
// another file.
bool FitsTextValue(const std::string& text) { return text.size() + 2 <= SettingsLimits::kStringValue; }

// Takes the count from the general settings, so it has to run after a read has stored the new
// value there.
void AskForFileHandles() { SetFileHandleCount(uint16_t(GetGeneralSettings().openFiles)); }

// A settings file's values are taken within the limits the Global Preferences dialog keeps
// (undo levels of 0 or more, 0 to 255 files); one outside them takes the default, so that a
// damaged or hand-edited file cannot switch undo off or ask for a wild number of handles.
int32_t UndoLevelsWithinLimits(int32_t read) { return read >= 0 ? read : GeneralSettings{}.undoLevels; }

// Both ends are allowed: 0 and kMostOpenFiles are kept, while -1 or kMostOpenFiles + 1 gives the
// default.
int16_t OpenFilesWithinLimits(int16_t read)
{
    return read >= 0 && read <= GeneralSettings::kMostOpenFiles ? read : GeneralSettings{}.openFiles;
}

}  // namespace

// The file handles are requested only after a complete read. A binary read that fails halfway may
// already have changed openFiles, but the system is not asked for that number.
bool GeneralSettingsSection::Read(SettingsFile& file, bool binary)
{
    const bool read = binary ? ReadBinary(file) : ReadText(file);
    if (read)
        AskForFileHandles();
    return read;
}

bool GeneralSettingsSection::Write(SettingsFile& file, bool binary)
{
    return binary ? WriteBinary(file) : WriteText(file);
}

// Items are taken strictly in the order WriteBinary puts them out, since nothing between them
// would let the reader find its place again.
bool GeneralSettingsSection::ReadBinary(SettingsFile& file)
{
    ByteStream& in = file.File();
    if (!ReadSectionId(in, settings_sections::GlobalPreferences))
        return false;
    GeneralSettings& settings = GetGeneralSettings();
    uint8_t head[kHeadBytes] = {};
    if (!ReadExactBytes(in, head, kHeadBytes))
        return false;
    LittleEndianReader fields(head);
    // The undo values live outside GeneralSettings and are set through references. A stored level
    // of -1 becomes the default, while 0 is accepted.
    GetUndoLevelsSetting() = UndoLevelsWithinLimits(fields.Long());
    GetUndoUnlimitedSetting() = fields.Byte();
    settings.openFiles = OpenFilesWithinLimits(fields.Short());
    settings.viewButtonsRight = fields.Short();
    // The preferences record checks its own values and changes only if all of its bytes arrive.
    if (!ReadGlobalPreferences(in, GetGlobalPreferences()))
        return false;
    for (const CodeEntry& entry : kCodeEntries)
        if (!ReadCodeStructure(in, entry.kind))
            return false;
    String lastProject;
    if (lastProject.Read(in) != kReadGood)
        return false;
    settings.lastProject = lastProject.Text();
    for (const KeptFont& kept : kKeptFonts) {
        StoredFont font;
        if (!ReadStoredFont(in, font))
            return false;
        // Each font is handed over as soon as it is read, so if the fourth fails, the first three
        // have already been taken.
        fonts_.Take(kept.use, font);
    }
    return true;
}

// Mirrors ReadBinary item by item; a field added to one must be added at the same place in the
// other, and kHeadBytes must grow with the head.
bool GeneralSettingsSection::WriteBinary(SettingsFile& file)
{
    ByteStream& out = file.File();
    const GeneralSettings& settings = GetGeneralSettings();
    uint8_t head[kHeadBytes] = {};
    LittleEndianWriter fields(head);
    fields.Long(GetUndoLevelsSetting());
    fields.Byte(GetUndoUnlimitedSetting());
    fields.Short(settings.openFiles);
    fields.Short(settings.viewButtonsRight);
    if (!WriteSectionId(out, settings_sections::GlobalPreferences) || !WriteExactBytes(out, head, kHeadBytes) ||
        !WriteGlobalPreferences(out, GetGlobalPreferences()))
        return false;
    for (const CodeEntry& entry : kCodeEntries)
        if (!WriteCodeStructure(out, entry.kind))
            return false;
    const String lastProject(settings.lastProject.c_str());
    // A name longer than a stored String holds is refused rather than cut.
    if (lastProject.Length() != int16_t(settings.lastProject.size()))
        return false;
    if (lastProject.Write(out) != kReadGood)
        return false;
    // Stored gives a value even when there is no font pool, so an entry is written for each kept
    // font and the count stays what the reader expects.
    for (const KeptFont& kept : kKeptFonts)
        if (!WriteStoredFont(out, fonts_.Stored(kept.use)))
            return false;
    return true;
}

// The text form carries neither the undo settings nor viewButtonsRight; these keep their current
// values. Only a section that cannot be selected makes the read fail, since bad or absent items
// are passed over.
bool GeneralSettingsSection::ReadText(SettingsFile& file)
{
    if (!file.SelectSection(settings_sections::GlobalPreferences))
        return false;
    GeneralSettings& settings = GetGeneralSettings();
    // The stored number lands directly in the setting and is then brought within limits; when the
    // key is absent the current value is not touched.
    if (file.GetShortNamed(kOpenFilesKey, settings.openFiles))
        settings.openFiles = OpenFilesWithinLimits(settings.openFiles);
    (void)ReadGlobalPreferences(file, GetGlobalPreferences());  // absent keys keep their values
    SettingsFileTextStore store(file);
    for (const CodeEntry& entry : kCodeEntries)
        if (CodeStructure* structure = GetCodeStructure(entry.kind))
            structure->ReadSettings(store, entry.prefixId);
    String lastProject;
    if (file.GetStringNamed(kLastProjectKey, lastProject))
        settings.lastProject = lastProject.Text();
    for (const KeptFont& kept : kKeptFonts) {
        std::vector<std::string> items;
        int16_t count = 4;
        // A list with any other number of items is ignored as a whole, and the font for that use
        // stays as it is.
        if (!file.GetListNamed(kept.key, items, count) || items.size() != 4)
            continue;
        int32_t points = 0;
        // The range is tested before narrowing to 16 bits; otherwise 40000 would wrap to -25536.
        // Text that is not a number also leaves the font alone.
        if (!String(items[1].c_str()).ToLong(points) || points < INT16_MIN || points > INT16_MAX)
            continue;
        fonts_.Take(kept.use, StoredFont{items[0], int16_t(points), IsTrueWord(items[2]), IsTrueWord(items[3])});
    }
    return true;
}

bool GeneralSettingsSection::WriteText(SettingsFile& file)
{
    if (!file.SelectOrAddSection(settings_sections::GlobalPreferences))
        return false;
    const GeneralSettings& settings = GetGeneralSettings();
    bool good = file.PutShortNamed(kOpenFilesKey, settings.openFiles);
    // The call stands before "&& good" here and below so that it runs even after an earlier
    // failure: the remaining keys are still written, and one failure is enough to make the result
    // false.
    good = WriteGlobalPreferences(file, GetGlobalPreferences()) && good;
    SettingsFileTextStore store(file);
    for (const CodeEntry& entry : kCodeEntries) {
        if (const CodeStructure* structure = GetCodeStructure(entry.kind))
            structure->WriteSettings(store, entry.prefixId);
        else
            CodeStructure().WriteSettings(store, entry.prefixId);
    }
    // A name that is too long brings a warning but does not make the write fail.
    if (FitsTextValue(settings.lastProject))
        good = file.PutStringNamed(kLastProjectKey, String(settings.lastProject.c_str())) && good;
    else
        ShowWarningArg(kLastProjectTooLongId, settings.lastProject.c_str());
    const std::string yes = LoadResText(kTrueWordId);
    const std::string no = LoadResText(kFalseWordId);
    for (const KeptFont& kept : kKeptFonts) {
        const StoredFont font = fonts_.Stored(kept.use);
        // The four items must keep this order and number, because ReadText picks them by index and
        // refuses other lengths.
        good = file.PutListNamed(kept.key,
                                 {font.face, std::to_string(font.points), font.bold ? yes : no, font.italic ? yes : no},
                                 4) &&
               good;
    }
    return good;
}

void RegisterGeneralSettingsSection(GeneralSettingsFonts* fonts)
{
    PublishedFonts() = fonts;
    if (!fonts) {
        GetSettingsOwners().Unregister(settings_sections::GlobalPreferences);
        return;
    }
    // Both callbacks hold the shared pointer, so the section lives as long as either is kept. The
    // section itself holds only a reference to the fonts, so their owner has to call this function
    // with null before destroying them.
    auto section = std::make_shared<GeneralSettingsSection>(*fonts);
    GetSettingsOwners().Register(
        settings_sections::GlobalPreferences,
        SettingsOwner{[section](SettingsFile& file, bool binary) { return section->Read(file, binary); },
                      [section](SettingsFile& file, bool binary) { return section->Write(file, binary); }});
}

GeneralSettingsFonts* GetGeneralSettingsFonts() { return PublishedFonts(); }
