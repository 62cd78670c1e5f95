// Reads bytes as a settings file, from disk and from memory, runs every accessor over what was
// read, and checks the reader's limits and that the text form it writes reads back as itself;
// then reads the bytes as all settings in both forms, with owners of every section.
#include "files/file_password.h"
#include "files/settings_file.h"
#include "fuzz/fuzz_support.h"
#include "settings_fuzz_owners.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void ReadEveryKey(SettingsFile& file)
{
    std::vector<std::string> names;
    for (const auto& [name, section] : file.Sections())
        names.push_back(name);
    for (const std::string& name : names) {
        Check(file.FindSection(name.c_str()));
        Check(name.size() <= SettingsLimits::kName);
        for (const auto& [key, value] : file.CurrentSection()->keys) {
            Check(key.size() <= SettingsLimits::kName && value.size() <= SettingsLimits::kValue);
            int16_t shortValue = 0;
            int32_t longValue = 0;
            double real = 0;
            bool flag = false;
            String text;
            std::vector<std::string> items;
            int16_t count = 40;
            (void)file.GetShortNamed(key.c_str(), shortValue);
            (void)file.GetLongNamed(key.c_str(), longValue);
            (void)file.GetDoubleNamed(key.c_str(), real);
            (void)file.GetFlagNamed(key.c_str(), flag);
            Check(file.GetStringNamed(key.c_str(), text));
            Check(file.GetListNamed(key.c_str(), items, count));
            Check(count >= 0 && count <= 40 && std::size_t(count) == items.size());
        }
    }
}

// Whether to give the text form's reader somewhere to put the company password. Given one, it
// hashes a password an earlier release kept in the clear, which is slow by design (tens of
// milliseconds); its way there is the same for every such text, so one input in 1024 of those
// (chosen by its bytes, so that a replay does the same) reads the password, and the others
// check its comparison form alone.
bool ReadsWithPassword(SettingsFile& file, const uint8_t* data, size_t size)
{
    String stored;
    if (!file.SelectSection(kPasswordSectionId) || !file.GetString(kPasswordKeyId, stored) || stored.IsEmpty() ||
        IsPasswordHash(stored.Text()))
        return true;
    uint32_t sum = 0;
    for (size_t i = 0; i < size; ++i)
        sum = sum * 31 + data[i];
    if (sum % 1024 == 0)
        return true;
    std::string form;
    if (PasswordComparisonForm(stored.Text(), form))
        Check(form.size() <= std::size_t(kPasswordFormChars));
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& folder = fuzzsupport::FuzzFolder::Get();
    static const bool registered = (settingsfuzz::RegisterOwners(), true);
    (void)registered;
    folder.Write("FUZZ.INI", data, size);
    // Read through the folder's drive, as the program names its files.
    const std::string path = fuzzsupport::FuzzFolder::Dos("FUZZ.INI");

    settingsfuzz::AllValues().clear();
    uint16_t error = 0;
    if (ReadAllSettings(path.c_str(), nullptr, -1, true, nullptr, &error))
        Check(error == 0);
    SettingsFile fromDisk(path.c_str());
    Check(fromDisk.ParseText() == 0);
    Check(!fromDisk.IsDirty());
    String password;
    const bool withPassword = ReadsWithPassword(fromDisk, data, size);
    (void)ReadAllSettings(path.c_str(), nullptr, -1, false, withPassword ? &password : nullptr, &error);
    for (const auto& [id, values] : settingsfuzz::AllValues())
        Check(IsSettingsSection(id) && values.list.size() <= 20);
    // Nothing is handed on in the clear but a text that cannot be a password.
    std::string form;
    Check(password.IsEmpty() || IsPasswordHash(password.Text()) || !PasswordComparisonForm(password.Text(), form));

    // Without a path: the value put into it below would otherwise be written out when it goes,
    // through the same save whatever the input held.
    SettingsFile fromMemory("");
    fromMemory.ParseBytes(reinterpret_cast<const char*>(data), size);
    const std::string text = fromDisk.Text();
    Check(fromMemory.Text() == text);  // the chunked reader reads what the whole bytes hold
    ReadEveryKey(fromDisk);

    // Without double quotes in the input every name and value is written so that it reads
    // back as itself.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.find('"') == std::string::npos) {
        SettingsFile again(folder.Host("AGAIN.INI").c_str());
        again.ParseBytes(text.data(), text.size());
        Check(again.Text() == text);
    }

    // A value put into a section read from the file comes back as put.
    SettingsFile& file = fromMemory;
    (void)file.FindOrAddSection("Fuzz");
    const String put("a value, with \"blanks\"");
    Check(file.PutStringNamed("FuzzKey", put));
    String got;
    Check(file.GetStringNamed("FuzzKey", got) && std::string(got.Text()) == put.Text());
    // What the owners kept goes with the input, so that every run frees what it took.
    settingsfuzz::AllValues().clear();
    return 0;
}
