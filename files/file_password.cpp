#include "files/file_password.h"

#include "core/char_sets.h"
#include "files/services/files_services.h"

#include <sodium.h>

#include <cstring>
#include <vector>

namespace {

constexpr char kHashPrefix[] = "$argon2";

bool SodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

bool IsPasswordHash(const char* stored)
{
    return stored && std::strncmp(stored, kHashPrefix, sizeof kHashPrefix - 1) == 0;
}

bool PasswordComparisonForm(const char* typed, std::string& form)
{
    form.clear();
    for (const char* c = typed ? typed : ""; *c; ++c) {
        if (static_cast<unsigned char>(*c) < 32)
            return false;
        if (form.size() < std::size_t(kPasswordFormChars))
            form.push_back(*c);
    }
    std::vector<char> upper(form.begin(), form.end());
    upper.push_back('\0');
    AnsiUpperText(upper.data());
    form.assign(upper.data());
    return true;
}

bool HashPassword(const char* typed, String& stored)
{
    std::string form;
    if (!PasswordComparisonForm(typed, form))
        return false;
    if (form.empty()) {
        stored = "";
        return true;
    }
    if (!SodiumReady())
        return false;
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, form.data(), form.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return false;
    stored = hash;
    sodium_memzero(form.data(), form.size());
    return true;
}

bool PasswordMatches(const String& stored, const char* typed)
{
    std::string form;
    if (!PasswordComparisonForm(typed, form))
        return false;
    if (stored.IsEmpty())
        return form.empty();
    if (!IsPasswordHash(stored.Text())) {
        std::string storedForm;
        return PasswordComparisonForm(stored.Text(), storedForm) && storedForm == form;
    }
    return SodiumReady() && crypto_pwhash_str_verify(stored.Text(), form.data(), form.size()) == 0;
}

bool UpgradePassword(String& stored)
{
    if (stored.IsEmpty() || IsPasswordHash(stored.Text()))
        return true;
    String hashed;
    if (!HashPassword(stored.Text(), hashed))
        return false;
    stored = hashed;
    return true;
}

uint16_t CheckFilePasswords(const char* path, String& readWrite, String& readOnlyPassword, bool& readOnly)
{
    constexpr uint16_t kCancelled = 504;
    constexpr uint16_t kInvalidPassword = 505;
    constexpr int16_t kTypedChars = 80;
    readOnly = false;
    if (!readWrite.IsEmpty() || !readOnlyPassword.IsEmpty()) {
        const FilesServices& files = GetFilesServices();
        char typed[kTypedChars] = {};
        if (!files.askPassword || !files.askPassword(path, typed, int16_t(sizeof typed)))
            return kCancelled;
        typed[sizeof typed - 1] = '\0';
        const bool full = !readWrite.IsEmpty() && PasswordMatches(readWrite, typed);
        const bool limited = !full && PasswordMatches(readOnlyPassword, typed);
        sodium_memzero(typed, sizeof typed);
        if (!full && !limited)
            return kInvalidPassword;
        if (limited) {
            readOnly = true;
            readWrite = "";
        }
    }
    // The clear forms of earlier releases are kept as hashes from now on.
    UpgradePassword(readWrite);
    UpgradePassword(readOnlyPassword);
    return 0;
}
