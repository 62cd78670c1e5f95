// The passwords of project and table files. Only a comparison is ever needed, so a password
// is kept (in memory and in files) as a salted slow hash of its comparison form: its first 9
// characters with letters in upper case. A current file holds only such hashes; the clear text
// (or a scramble of it) is a form of earlier releases only, compared and kept as a hash.
#pragma once

#include "core/result.h"
#include "core/string.h"

#include <string>

// Characters of a password that count in the comparison.
inline constexpr int kPasswordFormChars = 9;

// Whether a stored password is a hash (else it is the clear text of an earlier release).
bool IsPasswordHash(const char* stored);

// Whether a stored password is a hash as this program makes it, with a cost within the
// program's bounds: the only form a current file holds.
bool IsSoundPasswordHash(const char* stored);

// The comparison form of a typed text; false when it holds a character that cannot be kept
// (a control character), which a password is refused for.
bool PasswordComparisonForm(const char* typed, std::string& form);

// The stored form of a typed password: empty for an empty text, else its hash. False (and
// stored unchanged) when the text is refused or the hash could not be made.
[[nodiscard]] bool HashPassword(const char* typed, String& stored);

// Whether a typed text opens a stored password. An empty stored password is opened by an
// empty text only.
bool PasswordMatches(const String& stored, const char* typed);

// A stored password in the clear form of an earlier release becomes its hash; false when it
// could not be made (the text is then left as it was).
[[nodiscard]] bool UpgradePassword(String& stored);

// The password check of loading a current file whose record holds the two passwords. Each is
// empty or a sound hash; anything else is a damaged file (501), refused before any question.
// When either is set, the user is asked (path names the file). The Read/Write Password opens
// it whole; the Read-Only Password opens it for reading (readOnly set) and clears the
// Read/Write Password. 0, 501, 504 (cancelled) or 505 (no match).
Result CheckFilePasswords(const char* path, String& readWrite, String& readOnlyPassword, bool& readOnly);
