// String: the program's text object. A String views a NUL-ended single-byte (Windows-1252)
// text in a buffer that it either owns, and then may replace by a larger one, or borrows from
// its creator (typically a local array), and then never grows. Texts that do not fit a
// String that cannot grow are cut, as each operation says; callers that must keep every
// character use an owned String.
//
// Besides the text operations, a String formats and parses numbers (real numbers with the
// decimal separator of the international settings, never the C locale's), reads and writes
// its binary form and text lines on a ByteStream, and makes base-32 identifiers.
#pragma once

#include "core/byte_stream.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// A STRING resource id, kept apart from plain numbers so that String(ResID, maximum) cannot
// be confused with the other constructors.
struct ResID {
    explicit constexpr ResID(uint16_t value) : id(value) {}
    uint16_t id;
};

inline constexpr int16_t kMaxTextLength = 32767;

// Error states of the readers of stored forms.
inline constexpr int16_t kReadGood = 0;
inline constexpr int16_t kReadBadRecord = 1;
inline constexpr int16_t kReadOutOfMemory = 2;

inline constexpr uint16_t kTrueTextId = 886;
inline constexpr uint16_t kFalseTextId = 887;
inline constexpr int16_t kBoolTextMaximum = 45;

class String {
public:
    // An empty owned String with room for n characters; no buffer when n + 1 <= 0.
    explicit String(int n = 0);
    // A String over a caller's buffer of n + 1 bytes, emptied; never grows, never freed.
    String(int n, char* buffer);
    // Owned copies of a C text (null counts as the empty text); the second with room for at
    // least minimum characters.
    String(const char* text);  // NOLINT: converting on purpose, as texts are passed around
    String(const char* text, int minimum);
    // An owned copy with the source's capacity.
    String(const String& other);
    // Takes over an owned buffer; a borrowed one is copied into an owned buffer.
    String(String&& other) noexcept;
    // An owned copy of STRING resource id, read with a buffer of maximum bytes (at most
    // maximum - 1 characters); no buffer when the resource is missing or empty.
    String(ResID id, int maximum);
    virtual ~String();

    // Strings allocated on their own live on the general heap.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* block) noexcept;

    String& operator=(const String& other);
    String& operator=(const char* text);
    String& operator+=(const String& other);
    String& operator+=(const char* text);
    String& operator+=(char c);
    String operator+(const String& other) const;
    String operator+(char c) const;

    // Accessors. Text() is never null: a String without a buffer answers "".
    const char* Text() const { return buffer_ ? buffer_ : ""; }
    char* Buffer() { return buffer_; }
    int16_t Length() const { return length_; }
    int32_t Capacity() const { return capacity_; }
    bool Owns() const { return owns_; }
    bool HasBuffer() const { return buffer_ != nullptr; }
    bool IsEmpty() const { return length_ == 0; }
    char operator[](int16_t pos) const { return pos >= 0 && pos < length_ ? buffer_[pos] : '\0'; }
    operator const char*() const { return Text(); }

    // Takes the other's text: two owned buffers change hands, any other is copied (the other
    // keeps its text then). For a text read into a scratch String on its way to its record.
    void TakeText(String& other);

    // Text operations; positions are 0-based.
    void Clear();
    void Insert(int pos, const String& text);
    void InsertChar(int pos, char c);
    void Delete(int pos, int count);
    void SubString(int pos, int count, String& out) const;
    // n < 0 takes the strlen of the buffer. NUL bytes among the first n characters become
    // blanks. False, changing nothing, when the String cannot grow to n characters.
    bool SetLength(int n);
    int16_t Find(const String& pattern, int start = 0) const;
    int16_t FindChar(char c, int start = 0) const;
    int16_t TrimRight();
    void Trim();
    void Quote();
    void Unquote();
    void ToUpper();
    void CopyTo(char* dest) const;
    bool IsBlank() const;
    // '?' stands for any one character; a '*' matches whatever follows. Case matters.
    bool MatchWildcard(const String& pattern) const;

    // Number texts: the formatters replace the text, the parsers leave it alone.
    bool FormatInt(int16_t value, int width = 0, int base = 10, bool zeroPad = false);
    bool FormatUnsigned(uint16_t value, int width = 0, int base = 10, bool zeroPad = false);
    bool FormatLong(int32_t value, int width = 0, int base = 10, bool zeroPad = false);
    bool FormatReal(double value, int width, int decimals);
    bool ToInt(int16_t& out) const;
    bool ToLong(int32_t& out) const;
    // The number of characters read as a number, 0 when no digit or separator came first.
    int16_t ToReal(double& out) const;
    void AssignBool(bool flag);
    bool ToBool(bool& out) const;

    // Identifiers.
    void FormatBase32(uint32_t value);
    void IncrementBase32();
    void MakeRandomId();

    // Stored forms. Write and Read answer the error states kReadGood, kReadBadRecord and
    // kReadOutOfMemory; WriteText and WriteLine answer true on an error.
    [[nodiscard]] int16_t Write(ByteStream& file) const;
    [[nodiscard]] int16_t Read(ByteStream& file);
    bool WriteText(ByteStream& file) const;
    bool WriteLine(ByteStream& file) const;
    // Reads one line of at most maximum characters (the rest of a longer line is dropped).
    // A CR, an LF or a CR LF pair ends the line; a Ctrl-Z or the end of the file ends it and
    // sets eof (which ReadLine never clears). Answers 1 on a read error, else 0.
    [[nodiscard]] int16_t ReadLine(ByteStream& file, int maximum, bool& eof);

protected:
    // Views text in place without owning it (the resource strings).
    struct ViewTag {};
    String(ViewTag, char* text, int16_t length);

private:
    // Makes room for n bytes (NUL included). False when the String cannot grow.
    bool Grow(int32_t n);
    void AppendChars(const char* text, int32_t count);
    void AssignChars(const char* text, int32_t count);
    // Takes a text composed apart (at most kMaxTextLength characters of it); the empty text
    // changes nothing.
    void AssignComposed(const std::string& text);
    void FormatInteger(uint32_t magnitude, bool negative, int width, int base, bool zeroPad);

    char* buffer_ = nullptr;
    int32_t capacity_ = 0;
    int16_t length_ = 0;
    bool owns_ = true;
};

// Holds the text of a ResourceString; made before the String part that views it.
struct ResourceTextHolder {
    std::string resourceText_;
};

// Equality of Strings would compare buffer addresses through the conversion to const char*:
// compare texts with CompareCase or CompareNoCase instead.
bool operator==(const String&, const String&) = delete;
bool operator==(const String&, const char*) = delete;
bool operator==(const char*, const String&) = delete;

// A String holding a copy of a text, in room of its own when the text has at most N
// characters and on the heap beyond, so that the short texts read by the parsers that take a
// String (by the hundred thousand in an import) cost no allocation. It holds what an owned
// copy holds; it is not copied itself, as it may point into its own room.
template <int N>
class StringInRoom {
public:
    // The first length characters of text, none of them a NUL (at most kMaxTextLength, as an
    // owned copy takes).
    StringInRoom(const char* text, std::size_t length)
        : text_(length <= std::size_t(N) ? String(N, room_) : String(int(Bounded(length))))
    {
        length = Bounded(length);
        if (!text_.Buffer())
            return;
        std::memcpy(text_.Buffer(), text, length);
        text_.SetLength(int(length));
    }
    explicit StringInRoom(const String& text) : StringInRoom(text.Text(), std::size_t(text.Length())) {}
    StringInRoom(const StringInRoom&) = delete;
    StringInRoom& operator=(const StringInRoom&) = delete;

    String& Text() { return text_; }
    const String& Text() const { return text_; }

private:
    static std::size_t Bounded(std::size_t length) { return std::min(length, std::size_t(kMaxTextLength)); }

    char room_[N + 1];
    String text_;
};

// A String that views the text of a STRING resource it holds. It names keys and sections;
// its text is never assigned.
class ResourceString : private ResourceTextHolder, public String {
public:
    ResourceString(uint16_t id, int maximum);
    ~ResourceString() override;
    ResourceString(const ResourceString&) = delete;
    ResourceString& operator=(const ResourceString&) = delete;
};

// The application-wide words for true and false (strings 886 and 887), made on first use.
const String& TrueText();
const String& FalseText();

// The decimal separator of every real-number text: read from the international settings by
// ReadDecimalSeparator at start-up, '.' before.
void ReadDecimalSeparator();
char DecimalSeparator();

// Comparisons of C texts; null counts as the empty text. CompareNoCase folds a-z only.
int CompareCase(const char* a, const char* b);
int CompareNoCase(const char* a, const char* b);

bool IsLetterChar(char c);
bool IsDigitChar(char c);
bool IsBlankChar(char c);
bool IsBlankFrom(const char* text, int start);
bool IsAllBlank(const char* text);
bool IsIdentifier(const char* text);

// Turns name into a name for a copy or a new item of at most maximumSize - 1 characters:
// the name cut to what leaves room, then the infix (up to 12 characters, none when null),
// then a blank when blank is set, then the number.
void MakeNumberedName(String& name, const char* infix, int32_t number, int maximumSize, bool blank);
