/*
 * Stores file passwords as argon2id hashes through libsodium and checks typed ones against them.
 * Hashing and checking both go through PasswordComparisonForm, so a change to that form would stop
 * existing hashes from matching. CheckFilePasswords decides whether a file opens fully, read-only
 * or not at all; it accepts only sound hashes, so UpgradePassword has to convert plain-text
 * passwords before it is called.
 */
#include "files/file_password.h"

#include "core/char_sets.h"
#include "files/services/files_services.h"

#include <sodium.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr char kHashPrefix[] = "$argon2";
constexpr char kOwnHashPrefix[] = "$argon2id$v=19$";
// The cost a stored hash may ask of a check: twice the program's own, room for a stronger
// hash of a later release, never the hours a crafted file could ask for.
constexpr uint64_t kMaxHashTimeCost = 2 * crypto_pwhash_OPSLIMIT_INTERACTIVE;
// libsodium gives its memory limit in bytes, while the m= field of a hash counts KiB.
constexpr uint64_t kMaxHashMemoryKiB = 2 * (crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024);
// Argon2 needs at least 8 KiB per lane, and the check below accepts just one lane.
constexpr uint64_t kMinHashMemoryKiB = 8;
constexpr std::size_t kHashSaltBytes = crypto_pwhash_SALTBYTES;
constexpr std::size_t kHashBytes = 32;

bool SodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Reads "<key>=<digits>" at text, then the separator; false for anything else (a sign, no
// digits, more digits than any cost has).
bool ReadCost(const char*& text, char key, char separator, uint64_t& value)
{
    // Ten digits cannot overflow 64 bits. For "m=65536,t=2" with key m and a comma as separator,
    // value becomes 65536 and text is left at "t=2".
    constexpr int kMaxDigits = 10;
    if (text[0] != key || text[1] != '=')
        return false;
    text += 2;
    value = 0;
    int digits = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        if (++digits > kMaxDigits)
            return false;
        value = value * 10 + uint64_t(*text - '0');
    }
    if (digits == 0 || *text != separator)
        return false;
    ++text;
    return true;
}

// Whether text up to end (or the end of the text) is the unpadded base64 of exactly bytes bytes.
bool IsBase64Of(const char* text, const char* end, std::size_t bytes)
{
    const std::size_t length = end ? std::size_t(end - text) : std::strlen(text);
    unsigned char decoded[64];
    std::size_t decodedLength = 0;
    const char* stop = nullptr;
    // Because stop is passed, the decoder can succeed after reading only part of the text, so stop
    // must be compared with the end. The 16-byte salt takes 22 characters, the 32-byte hash 43.
    return length > 0 &&
           sodium_base642bin(decoded, sizeof decoded, text, length, nullptr, &decodedLength, &stop,
                             sodium_base64_VARIANT_ORIGINAL_NO_PADDING) == 0 &&
           stop == text + length && decodedLength == bytes;
}

}  // namespace

bool IsSoundPasswordHash(const char* stored)
{
    if (!stored || std::strncmp(stored, kOwnHashPrefix, sizeof kOwnHashPrefix - 1) != 0)
        return false;
    const char* text = stored + sizeof kOwnHashPrefix - 1;
    uint64_t memory = 0, time = 0, lanes = 0;
    if (!ReadCost(text, 'm', ',', memory) || !ReadCost(text, 't', ',', time) || !ReadCost(text, 'p', '$', lanes))
        return false;
    if (memory < kMinHashMemoryKiB || memory > kMaxHashMemoryKiB || time < 1 || time > kMaxHashTimeCost || lanes != 1)
        return false;
    const char* saltEnd = std::strchr(text, '$');
    return saltEnd && IsBase64Of(text, saltEnd, kHashSaltBytes) && IsBase64Of(saltEnd + 1, nullptr, kHashBytes);
}

bool IsPasswordHash(const char* stored)
{
    // Looser than IsSoundPasswordHash, so that a damaged hash still counts as a hash and is
    // refused instead of being compared as plain text.
    return stored && std::strncmp(stored, kHashPrefix, sizeof kHashPrefix - 1) == 0;
}

bool PasswordComparisonForm(const char* typed, std::string& form)
{
    form.clear();
    for (const char* c = typed ? typed : ""; *c; ++c) {
        // The loop runs on past the length limit, so a control character is refused even among
        // characters that are dropped. The cast keeps characters above 127 from comparing as
        // negative.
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
    // Each hash has its own random salt, so hashing the typed text again would give a different
    // string; the verify call takes salt and costs from the stored one. The costs are checked
    // first because they set how long verifying takes.
    return IsSoundPasswordHash(stored.Text()) && SodiumReady() &&
           crypto_pwhash_str_verify(stored.Text(), form.data(), form.size()) == 0;
}

bool UpgradePassword(String& stored)
{
    // A hash is left as it is; hashing it again would make the hash text itself the password.
    if (stored.IsEmpty() || IsPasswordHash(stored.Text()))
        return true;
    String hashed;
    if (!HashPassword(stored.Text(), hashed))
        return false;
    stored = hashed;
    return true;
}

Result CheckFilePasswords(const char* path, String& readWrite, String& readOnlyPassword, bool& readOnly)
{
    constexpr uint16_t kFormatError = 501;
    constexpr uint16_t kCancelled = 504;
    constexpr uint16_t kInvalidPassword = 505;
    constexpr int16_t kTypedChars = 80;
    readOnly = false;
    for (const String* stored : {&readWrite, &readOnlyPassword}) {
        if (!stored->IsEmpty() && !IsSoundPasswordHash(stored->Text()))
            return kFormatError;
    }
    if (!readWrite.IsEmpty() || !readOnlyPassword.IsEmpty()) {
        char typed[kTypedChars] = {};
        if (!GetFilesServices().askPassword(path, typed, int16_t(sizeof typed)))
            return kCancelled;
        typed[sizeof typed - 1] = '\0';
        // Without the emptiness test, an empty entry would give full access to a file that has
        // just a read-only password. An empty read-only password does match an empty entry, which
        // then opens the file read-only.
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
    return 0;
}
