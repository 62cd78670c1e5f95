#include "core/string.h"

#include "core/private_heaps.h"
#include "platform/kernel/resources.h"

#include <algorithm>
#include <utility>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// Room for the longest text and its NUL.
constexpr int32_t kMaxCapacity = int32_t(kMaxTextLength) + 1;

char* AllocateBuffer(int32_t bytes)
{
    return static_cast<char*>(GeneralHeap().AllocateWithHandler(std::size_t(bytes)));
}

void FreeBuffer(char* buffer) { GeneralHeap().Release(buffer); }

// A longer text counts as kMaxTextLength characters, so copying it cuts it rather than failing;
// null counts as empty.
int32_t BoundedLength(const char* text)
{
    if (!text)
        return 0;
    return int32_t(::strnlen(text, std::size_t(kMaxTextLength)));
}

constexpr char kDigits[] = "0123456789ABCDEF";
// A character's place is its value; IncrementBase32 also steps from one to the next.
constexpr char kBase32Digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";

}  // namespace

// ----- construction -------------------------------------------------------------------------

String::String(int n)
{
    if (n + 1 <= 0 || n + 1 > kMaxCapacity)
        return;
    buffer_ = AllocateBuffer(n + 1);
    if (!buffer_)
        return;
    capacity_ = n + 1;
    buffer_[0] = '\0';
}

// Works in the caller's buffer, which must hold n + 1 bytes and outlive the String; what it held
// is dropped. Longer texts are cut to it, as Grow refuses a buffer that is not owned.
String::String(int n, char* buffer) : owns_(false)
{
    if (!buffer || n + 1 <= 0)
        return;
    buffer_ = buffer;
    capacity_ = std::min(n + 1, kMaxCapacity);
    buffer_[0] = '\0';
}

String::String(const char* text) : String(text, 0) {}

String::String(const char* text, int minimum)
{
    const int32_t length = BoundedLength(text);
    // Room for the longer of text and minimum, plus the NUL: "abc" with minimum 10 takes 11 bytes,
    // so seven more characters fit without growing.
    const int32_t capacity = std::min(std::max(length, int32_t(std::max(minimum, 0))), int32_t(kMaxTextLength)) + 1;
    buffer_ = AllocateBuffer(capacity);
    if (!buffer_)
        return;
    capacity_ = capacity;
    AssignChars(text ? text : "", length);
}

String::String(const String& other)
{
    if (!other.buffer_)
        return;
    buffer_ = AllocateBuffer(other.capacity_);
    if (!buffer_)
        return;
    capacity_ = other.capacity_;
    std::memcpy(buffer_, other.buffer_, std::size_t(other.length_) + 1);
    length_ = other.length_;
}

String::String(String&& other) noexcept
{
    if (other.owns_) {
        buffer_ = other.buffer_;
        capacity_ = other.capacity_;
        length_ = other.length_;
        other.buffer_ = nullptr;
        other.capacity_ = 0;
        other.length_ = 0;
        return;
    }
    // A lent buffer cannot change hands, as its lifetime is the lender's, so the text is copied
    // and other keeps it.
    if (!other.buffer_)
        return;
    buffer_ = AllocateBuffer(other.capacity_);
    if (!buffer_)
        return;
    capacity_ = other.capacity_;
    std::memcpy(buffer_, other.buffer_, std::size_t(other.length_) + 1);
    length_ = other.length_;
}

namespace {

// The text of STRING resource id, at most size - 1 characters; empty for a missing id or a
// size below 1.
std::string LoadStringResource(uint16_t id, int size)
{
    if (size < 1)
        return {};
    std::vector<char> buffer(std::size_t(size), '\0');
    const int16_t copied = win::LoadString(win::kProgramInstance, id, buffer.data(), int16_t(size));
    return std::string(buffer.data(), std::size_t(copied));
}

}  // namespace

String::String(ResID id, int maximum)
{
    if (maximum < 1)
        return;
    // The size handed down counts the NUL, so a maximum of 10 loads at most nine characters.
    const std::string resource = LoadStringResource(id.id, std::min(maximum, int(kMaxCapacity - 1)));
    const int32_t length = int32_t(resource.size());
    if (length == 0)
        return;
    buffer_ = AllocateBuffer(length + 1);
    if (!buffer_)
        return;
    capacity_ = length + 1;
    AssignChars(resource.c_str(), length);
}

// Views text in place without copying. text[length] must be the NUL, since copying and Write take
// length_ + 1 bytes.
String::String(ViewTag, char* text, int16_t length) : owns_(false)
{
    if (!text)
        return;
    buffer_ = text;
    length_ = std::max<int16_t>(length, 0);
    capacity_ = int32_t(length_) + 1;
}

String::~String()
{
    if (owns_ && buffer_)
        FreeBuffer(buffer_);
}

void* String::operator new(std::size_t bytes) { return GeneralHeapAllocate(bytes); }

void String::operator delete(void* block) noexcept { GeneralHeapRelease(block); }

// ----- growing and copying ------------------------------------------------------------------

bool String::Grow(int32_t n)
{
    // n counts the NUL; on false the text and the buffer are unchanged.
    if (n <= capacity_)
        return true;
    if (!owns_ || n > kMaxCapacity)
        return false;
    char* larger = AllocateBuffer(n);
    if (!larger)
        return false;
    if (buffer_) {
        // The whole buffer is kept, not just length_ characters: text written straight into it
        // survives until SetLength counts it in.
        std::memcpy(larger, buffer_, std::size_t(capacity_));
        FreeBuffer(buffer_);
    }
    // Bytes past the old buffer start out as NULs (SetLength turns them into blanks).
    std::memset(larger + capacity_, 0, std::size_t(n - capacity_));
    buffer_ = larger;
    capacity_ = n;
    return true;
}

void String::AssignChars(const char* text, int32_t count)
{
    // Without room the text is cut: a lent buffer of 5 bytes given "abcdefg" keeps "abcd". With no
    // buffer and a capacity of 0, count becomes -1 here, which is why the buffer is tested before
    // count is used.
    if (count >= capacity_ && !Grow(count + 1))
        count = capacity_ - 1;
    if (!buffer_)
        return;
    // memmove, as text may be a tail of this very buffer; such a tail is shorter than the
    // capacity, so Grow has not replaced the buffer beneath it.
    if (count > 0)
        std::memmove(buffer_, text, std::size_t(count));
    buffer_[count] = '\0';
    length_ = int16_t(count);
}

// An empty text changes nothing, so callers clear first.
void String::AssignComposed(const std::string& text)
{
    // Taken whole in one step: a text grown a character at a time is copied again for every
    // character. What lies past the longest text is dropped, as the appends would drop it.
    if (!text.empty())
        AssignChars(text.data(), int32_t(std::min(text.size(), std::size_t(kMaxTextLength))));
}

void String::AppendChars(const char* text, int32_t count)
{
    if (count <= 0)
        return;
    const int32_t needed = int32_t(length_) + count + 1;
    // What fits is still appended: a lent buffer with capacity 8 and length 5 takes two of four
    // characters.
    if (needed > capacity_ && !Grow(needed))
        count = capacity_ - 1 - length_;
    if (!buffer_ || count <= 0)
        return;
    std::memmove(buffer_ + length_, text, std::size_t(count));
    length_ = int16_t(length_ + count);
    buffer_[length_] = '\0';
}

void String::TakeText(String& other)
{
    if (this == &other)
        return;
    // An empty text without a buffer taken by an empty one leaves both as they are (no
    // buffer is made for nothing).
    if (!other.buffer_ && other.length_ == 0 && length_ == 0)
        return;
    if (!owns_ || !other.owns_ || !other.buffer_) {
        AssignChars(other.Text(), other.length_);
        return;
    }
    std::swap(buffer_, other.buffer_);
    std::swap(capacity_, other.capacity_);
    std::swap(length_, other.length_);
}

String& String::operator=(const String& other)
{
    if (this != &other)
        AssignChars(other.Text(), other.length_);
    return *this;
}

String& String::operator=(const char* text)
{
    AssignChars(text ? text : "", BoundedLength(text));
    return *this;
}

String& String::operator+=(const String& other)
{
    if (this == &other) {
        // Growing would free the characters being appended, so they are copied first.
        const String copy(other);
        AppendChars(copy.Text(), copy.length_);
    } else {
        AppendChars(other.Text(), other.length_);
    }
    return *this;
}

String& String::operator+=(const char* text)
{
    if (text && buffer_ && text >= buffer_ && text < buffer_ + capacity_) {
        const String copy(text);
        AppendChars(copy.Text(), copy.length_);
    } else {
        AppendChars(text, BoundedLength(text));
    }
    return *this;
}

String& String::operator+=(char c)
{
    if (length_ + 1 >= capacity_ && !Grow(int32_t(length_) + 2))
        return *this;
    buffer_[length_] = c;
    ++length_;
    buffer_[length_] = '\0';
    return *this;
}

String String::operator+(const String& other) const
{
    String result(Text(), int32_t(length_) + other.length_);
    result += other;
    return result;
}

String String::operator+(char c) const
{
    String result(Text(), int32_t(length_) + 1);
    result += c;
    return result;
}

// ----- text operations ----------------------------------------------------------------------

void String::Clear()
{
    length_ = 0;
    if (buffer_)
        buffer_[0] = '\0';
}

void String::Insert(int pos, const String& text)
{
    if (text.length_ == 0)
        return;
    // Opening the gap would move the source, so a copy is inserted. A copy that could not be
    // allocated is shorter, and then nothing is inserted.
    if (&text == this) {
        const String copy(text);
        if (copy.length_ == text.length_)
            Insert(pos, copy);
        return;
    }
    const String& source = text;
    pos = std::clamp(pos, 0, int(length_));
    const int32_t total = int32_t(length_) + source.length_;
    if (total + 1 > capacity_ && !Grow(total + 1))
        return;
    // The tail moves with its NUL: "XY" at 1 in "abcd" shifts four bytes from 1 to 3, giving
    // "aXYbcd".
    std::memmove(buffer_ + pos + source.length_, buffer_ + pos, std::size_t(length_ - pos) + 1);
    std::memcpy(buffer_ + pos, source.buffer_, std::size_t(source.length_));
    length_ = int16_t(total);
}

void String::InsertChar(int pos, char c)
{
    pos = std::clamp(pos, 0, int(length_));
    if (length_ + 1 >= capacity_ && !Grow(int32_t(length_) + 2))
        return;
    std::memmove(buffer_ + pos + 1, buffer_ + pos, std::size_t(length_ - pos) + 1);
    buffer_[pos] = c;
    ++length_;
}

void String::Delete(int pos, int count)
{
    // A range reaching past the end is refused, not cut: deleting 2 at 3 from "abcd" does nothing.
    if (pos < 0 || count <= 0 || int32_t(pos) + count > length_)
        return;
    std::memmove(buffer_ + pos, buffer_ + pos + count, std::size_t(length_ - pos - count) + 1);
    length_ = int16_t(length_ - count);
}

void String::SubString(int pos, int count, String& out) const
{
    if (pos < 0 || count < 0 || int32_t(pos) + count > length_)
        return;
    if (&out == this) {
        const String copy(*this);
        copy.SubString(pos, count, out);
        return;
    }
    out.Clear();
    for (int i = 0; i < count; ++i)
        out += buffer_[pos + i];
}

bool String::SetLength(int n)
{
    // A negative n measures the text up to its first NUL, which counts in characters written
    // straight into the buffer.
    if (n < 0)
        n = buffer_ ? int(::strnlen(buffer_, std::size_t(capacity_))) : 0;
    if (n > kMaxTextLength)
        return false;
    if (n >= capacity_ && !Grow(int32_t(n) + 1))
        return false;
    if (!buffer_)
        return n == 0;
    // Each position below n must hold a character: "ab" in 3 bytes set to 5 grows to 6, and
    // positions 2 to 4 turn from NULs into blanks.
    for (int i = 0; i < n; ++i) {
        if (buffer_[i] == '\0')
            buffer_[i] = ' ';
    }
    buffer_[n] = '\0';
    length_ = int16_t(n);
    return true;
}

int16_t String::Find(const String& pattern, int start) const
{
    start = std::max(start, 0);
    const int32_t last = int32_t(length_) - pattern.length_;
    for (int32_t p = start; p <= last; ++p) {
        if (std::memcmp(Text() + p, pattern.Text(), std::size_t(pattern.length_)) == 0)
            return int16_t(p);
    }
    return -1;
}

int16_t String::FindChar(char c, int start) const
{
    start = std::max(start, 0);
    for (int32_t p = start; p < length_; ++p) {
        if (buffer_[p] == c)
            return int16_t(p);
    }
    return -1;
}

int16_t String::TrimRight()
{
    while (length_ > 0 && IsBlankChar(buffer_[length_ - 1]))
        --length_;
    if (buffer_)
        buffer_[length_] = '\0';
    return length_;
}

void String::Trim()
{
    // Trailing blanks go first, so an all-blank text is already empty when the leading ones are
    // counted; Delete ignores a count of 0.
    TrimRight();
    int lead = 0;
    while (lead < length_ && IsBlankChar(buffer_[lead]))
        ++lead;
    Delete(0, lead);
}

void String::Quote()
{
    // Only missing quotes are added. An empty text becomes one quote, which Unquote turns back
    // into an empty text.
    if (length_ == 0 || buffer_[0] != '"')
        InsertChar(0, '"');
    // A text that is one quote character stands for the opening and the closing one.
    if (length_ > 0 && buffer_[length_ - 1] != '"')
        *this += '"';
}

void String::Unquote()
{
    if (length_ > 0 && buffer_[0] == '"')
        Delete(0, 1);
    if (length_ > 0 && buffer_[length_ - 1] == '"')
        Delete(length_ - 1, 1);
}

void String::ToUpper()
{
    for (int i = 0; i < length_; ++i) {
        if (buffer_[i] >= 'a' && buffer_[i] <= 'z')
            buffer_[i] = char(buffer_[i] - 'a' + 'A');
    }
}

void String::CopyTo(char* dest) const
{
    // dest must have room for length_ + 1 bytes; without a buffer nothing is written to it, not
    // even a NUL.
    if (!dest || !buffer_)
        return;
    std::memcpy(dest, buffer_, std::size_t(length_) + 1);
}

bool String::IsBlank() const { return !buffer_ || IsBlankFrom(buffer_, 0); }

bool String::MatchWildcard(const String& pattern) const
{
    const int16_t textLength = length_;
    const int16_t patternLength = pattern.length_;
    const char* text = Text();
    const char* pat = pattern.Text();
    // Runs over the longer of the two, so leftover characters on either side are noticed: "AB*"
    // matches "AB", but "A?" does not match "A". The first * accepts the rest, whatever follows it
    // in the pattern.
    for (int i = 0; i < std::max(textLength, patternLength); ++i) {
        if (i >= patternLength)
            return false;
        if (pat[i] == '*')
            return true;
        if (i >= textLength || (pat[i] != '?' && pat[i] != text[i]))
            return false;
    }
    return true;
}

// ----- numbers ------------------------------------------------------------------------------

void String::FormatInteger(uint32_t magnitude, bool negative, int width, int base, bool zeroPad)
{
    if (base < 2 || base > 16)
        base = 10;
    Clear();
    int digits = 1;
    for (uint32_t rest = magnitude / uint32_t(base); rest > 0; rest /= uint32_t(base))
        ++digits;
    std::string text;
    if (width > 0) {
        const char pad = (base != 10 || zeroPad) ? '0' : ' ';
        // width is a minimum with the sign included: -5 in width 4 is two blanks and "-5", and a
        // longer number is not cut.
        const int padCount = std::min(width, int(kMaxTextLength)) - (digits + (negative ? 1 : 0));
        if (padCount > 0)
            text.append(std::size_t(padCount), pad);
    }
    if (negative)
        text += '-';
    // Room for 32 binary digits. The lowest figure comes first, so they are filled from the back.
    char figures[33];
    for (int i = digits - 1; i >= 0; --i) {
        figures[i] = kDigits[magnitude % uint32_t(base)];
        magnitude /= uint32_t(base);
    }
    text.append(figures, std::size_t(digits));
    AssignComposed(text);
}

bool String::FormatInt(int16_t value, int width, int base, bool zeroPad)
{
    const bool negative = value < 0;
    // Widened before negating, because -32768 has no positive int16_t.
    const uint32_t magnitude = negative ? uint32_t(-int32_t(value)) : uint32_t(value);
    FormatInteger(magnitude, negative, width, base, zeroPad);
    return true;
}

bool String::FormatUnsigned(uint16_t value, int width, int base, bool zeroPad)
{
    FormatInteger(value, false, width, base, zeroPad);
    return true;
}

bool String::FormatLong(int32_t value, int width, int base, bool zeroPad)
{
    const bool negative = value < 0;
    // Negated as unsigned, so that -2147483648 gives 2147483648 without signed overflow.
    const uint32_t magnitude = negative ? 0u - uint32_t(value) : uint32_t(value);
    FormatInteger(magnitude, negative, width, base, zeroPad);
    return true;
}

bool String::FormatReal(double x, int width, int decimals)
{
    Clear();
    decimals = std::clamp(decimals, 0, 30);
    // Extended precision keeps the figures of the rounding step as the program has always
    // shown them (9.996 to two decimals is 10.00, 2.345 is 2.35).
    long double value = (x == x && x - x == 0) ? x : 0.0L;  // NaN and infinities show as 0
    const bool negative = value < 0;
    if (negative)
        value = -value;
    long double half = 0.5L;
    for (int i = 0; i < decimals; ++i)
        half /= 10;
    value += half;
    int integerDigits = 1;
    // Brings value to one digit before the point, counting the places: 9.996 plus 0.005 is 10.001,
    // hence 1.0001 and two integer digits. The rounding has to come first for that carry to be
    // counted.
    while (value >= 10) {
        value /= 10;
        ++integerDigits;
    }
    std::string text;
    if (width > 0) {
        const int padCount = std::min(width, int(kMaxTextLength)) - ((negative ? 1 : 0) + integerDigits + 1 + decimals);
        if (padCount > 0)
            text.append(std::size_t(padCount), ' ');
    }
    if (negative)
        text += '-';
    const char separator = DecimalSeparator();
    for (int i = 0; i < integerDigits + decimals; ++i) {
        int digit = int(value);
        // The repeated multiplying may round value up to 10, which is no single figure.
        digit = std::clamp(digit, 0, 9);
        text += char('0' + digit);
        value = (value - digit) * 10;
        if (i + 1 == integerDigits)
            text += separator;
    }
    AssignComposed(text);
    return true;
}

namespace {

// Shared steps of ToInt and ToLong over the first end characters of text.
bool ParseInteger(const char* text, int32_t end, int64_t bound, int64_t& result, bool& noDigits)
{
    // Takes any mix of spaces and signs, then digits, then trailing blanks only. bound is the
    // largest value without its last digit.
    noDigits = false;
    bool negative = false;
    bool sawDigit = false;
    int64_t magnitude = 0;
    int32_t i = 0;
    for (; i < end; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            // At the bound the last digit decides: with 3276, 32767 and -32768 pass while 32768
            // and -32769 are refused. Testing before the multiplication keeps magnitude in range.
            const char limit = negative ? '9' : '8';
            if (magnitude > bound || (magnitude == bound && c >= limit))
                return false;
            magnitude = magnitude * 10 + (c - '0');
            sawDigit = true;
            continue;
        }
        if (sawDigit)
            break;
        if (c == '-')
            negative = true;
        else if (c != ' ' && c != '+')
            return false;
    }
    for (; i < end; ++i) {
        if (!IsBlankChar(text[i]))
            return false;
    }
    if (!sawDigit) {
        // Empty, or only spaces and signs: the callers then also set out to 0, while other
        // failures leave it alone.
        noDigits = true;
        return false;
    }
    result = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

bool String::ToInt(int16_t& out) const
{
    int64_t value = 0;
    bool noDigits = false;
    if (ParseInteger(Text(), length_, 3276, value, noDigits)) {
        out = int16_t(value);
        return true;
    }
    if (noDigits)
        out = 0;
    return false;
}

bool String::ToLong(int32_t& out) const
{
    int64_t value = 0;
    bool noDigits = false;
    if (ParseInteger(Text(), int32_t(std::strlen(Text())), 214748364, value, noDigits)) {
        out = int32_t(value);
        return true;
    }
    if (noDigits)
        out = 0;
    return false;
}

int16_t String::ToReal(double& out) const
{
    const char separator = DecimalSeparator();
    const char* text = Text();
    bool negative = false;
    bool seen = false;
    bool inFraction = false;
    double value = 0;
    double scale = 1;
    int16_t i = 0;
    for (; i < length_; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (inFraction) {
                scale /= 10;
                value += (c - '0') * scale;
            } else {
                value = value * 10 + (c - '0');
            }
            seen = true;
        } else if (c == separator) {
            if (inFraction)
                break;
            inFraction = true;
            seen = true;
        } else if (seen) {
            break;
        } else if (c == '-') {
            negative = true;
        } else if (c != ' ' && c != '+') {
            break;
        }
    }
    out = negative ? -value : value;
    return seen ? i : 0;
}

void String::AssignBool(bool flag) { *this = flag ? TrueText() : FalseText(); }

// Accepts only the two words AssignBool writes, with no trimming; otherwise out is untouched.
bool String::ToBool(bool& out) const
{
    if (CompareNoCase(Text(), TrueText().Text()) == 0) {
        out = true;
        return true;
    }
    if (CompareNoCase(Text(), FalseText().Text()) == 0) {
        out = false;
        return true;
    }
    return false;
}

// ----- identifiers --------------------------------------------------------------------------

void String::FormatBase32(uint32_t value)
{
    // Seven digits with leading zeros kept: the top 2 bits, then six groups of 5. 33 becomes
    // "0000011".
    Clear();
    *this += kBase32Digits[value >> 30];
    for (int shift = 25; shift >= 0; shift -= 5)
        *this += kBase32Digits[(value >> shift) & 31];
}

void String::IncrementBase32()
{
    for (int i = length_ - 1; i >= 0; --i) {
        char c = buffer_[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        const char* place = c ? std::strchr(kBase32Digits, c) : nullptr;
        // V, or a character outside the digits, becomes 0 and carries to the left: "1V" turns into
        // "20". When each place carries, a 0 is added at the end: "VV" gives "000".
        if (place && *place != 'V') {
            buffer_[i] = place[1];
            return;
        }
        buffer_[i] = '0';
    }
    *this += '0';
}

// ----- stored forms -------------------------------------------------------------------------

int16_t String::Write(ByteStream& file) const
{
    // The stored form is the length in two bytes, low byte first, then the text and its NUL: "Hi"
    // is 02 00 48 69 00.
    const uint8_t header[2] = {uint8_t(length_ & 0xFF), uint8_t((length_ >> 8) & 0xFF)};
    uint16_t done = 0;
    if (file.WriteBytes(header, 2, done) != 0 || done != 2)
        return kReadBadRecord;
    const uint16_t count = uint16_t(length_ + 1);
    if (file.WriteBytes(buffer_ ? buffer_ : "", count, done) != 0 || done != count)
        return kReadBadRecord;
    return kReadGood;
}

int16_t String::Read(ByteStream& file)
{
    uint8_t header[2] = {0, 0};
    uint16_t done = 0;
    if (file.ReadBytes(header, 2, done) != 0 || done != 2)
        return kReadBadRecord;
    const int16_t length = int16_t(uint16_t(header[0] | (header[1] << 8)));
    // Checked before anything is changed, so a refused length leaves the old text in place.
    if (length < 0)
        return kReadBadRecord;
    // Room for the text and its NUL, which the read then fills.
    if (length >= capacity_ && !Grow(int32_t(length) + 1)) {
        if (!buffer_ && length == 0) {
            // Nothing to hold but the NUL, which a String without a buffer stands for.
            uint8_t terminator = 0;
            if (file.ReadBytes(&terminator, 1, done) != 0 || done != 1)
                return kReadBadRecord;
            return kReadGood;
        }
        return kReadOutOfMemory;
    }
    const uint16_t count = uint16_t(length + 1);
    if (file.ReadBytes(buffer_, count, done) != 0 || done != count) {
        // A partial read may have overwritten the old text, so none is kept.
        Clear();
        return kReadBadRecord;
    }
    // The stored NUL ends the text whatever the file holds in its place.
    buffer_[length] = '\0';
    length_ = length;
    return kReadGood;
}

// True means failure here, the reverse of the Format methods; neither length nor NUL is stored,
// and an empty text writes nothing.
bool String::WriteText(ByteStream& file) const
{
    if (length_ == 0)
        return false;
    uint16_t done = 0;
    return file.WriteBytes(buffer_, uint16_t(length_), done) != 0 || done != uint16_t(length_);
}

bool String::WriteLine(ByteStream& file) const
{
    if (WriteText(file))
        return true;
    uint16_t done = 0;
    return file.WriteBytes("\r\n", 2, done) != 0 || done != 2;
}

// Answers 0 for a line or the end of the data, 1 for a failed read; what was gathered is kept in
// each case, so a last line without a line end arrives together with eof. eof is only ever set, so
// the caller clears it beforehand.
int16_t String::ReadLine(ByteStream& file, int maximum, bool& eof)
{
    Clear();
    // The line is gathered apart and taken in one step: growing the text a character at a
    // time would copy it again for every character.
    std::string line;
    const auto take = [&](int16_t result) {
        AssignComposed(line);
        return result;
    };
    for (;;) {
        uint8_t byte = 0;
        uint16_t done = 0;
        if (file.ReadBytes(&byte, 1, done) != 0)
            return take(1);
        if (done == 0 || byte == 0x1A) {
            eof = true;
            return take(0);
        }
        if (byte == '\n')
            return take(0);
        if (byte == '\r') {
            // The LF of a CR LF pair belongs to this line; any other byte starts the next.
            uint8_t next = 0;
            if (file.ReadBytes(&next, 1, done) != 0)
                return take(1);
            if (done == 1 && next != '\n')
                file.StepBackOneByte();
            return take(0);
        }
        // Characters beyond maximum are read and dropped, so the next call starts at the next
        // line.
        if (int64_t(line.size()) < std::min(maximum, int(kMaxTextLength)))
            line += char(byte);
    }
}

// ----- resource strings and the words for true and false ------------------------------------

ResourceString::ResourceString(uint16_t id, int maximum)
    : ResourceTextHolder{LoadStringResource(id, std::clamp(maximum, 0, int(kMaxTextLength)))},
      String(ViewTag{}, resourceText_.data(), int16_t(resourceText_.size()))
{
    // The String part views the resource's text in place: it is read, never written.
}

// The String part does not own its buffer and frees nothing; the text goes with its holder.
ResourceString::~ResourceString() = default;
