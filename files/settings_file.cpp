#include "files/settings_file.h"

#include "core/locked_file.h"
#include "core/res_message.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <iterator>

namespace {

constexpr uint16_t kTrueWordId = 886;
constexpr uint16_t kFalseWordId = 887;
constexpr uint32_t kReadChunk = 4096;
constexpr std::size_t kListItemsReserved = 4;

// Each byte with an ASCII lower-case letter made upper case: names are compared through it,
// a look-up for every character of every name compared.
constexpr std::array<unsigned char, 256> kFoldedBytes = [] {
    std::array<unsigned char, 256> folded{};
    for (int c = 0; c < 256; ++c)
        folded[std::size_t(c)] =
            (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : static_cast<unsigned char>(c);
    return folded;
}();
unsigned char FoldCase(char c) { return kFoldedBytes[static_cast<unsigned char>(c)]; }
// A word of bytes read in the order they stand: the first byte the most significant.
uint16_t Swapped(uint16_t word) { return __builtin_bswap16(word); }
uint32_t Swapped(uint32_t word) { return __builtin_bswap32(word); }
uint64_t Swapped(uint64_t word) { return __builtin_bswap64(word); }

template <class Word>
Word LoadInOrder(const char* bytes)
{
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::little)
        word = Swapped(word);
    return word;
}

// Each byte of the word with an ASCII lower-case letter made upper case, all eight at once
// (as FoldCase does one): a byte's low seven bits plus 0x80 - 'a' reach its top bit from 'a'
// on, plus 0x80 - '{' from '{' on, and neither sum carries into the next byte; bytes with
// their own top bit set are no letters.
uint64_t FoldWord(uint64_t word)
{
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kTops = kOnes * 0x80;
    const uint64_t low = word & ~kTops;
    const uint64_t fromA = low + kOnes * (0x80 - 'a');
    const uint64_t pastZ = low + kOnes * (0x80 - 'z' - 1);
    const uint64_t lower = fromA & ~pastZ & ~word & kTops;
    return word - (lower >> 2);  // 0x80 >> 2 is the 0x20 between the cases
}

// Bytes [0, count) of a name (count 1 to 8), folded, as a number that orders as they do
// byte by byte. Fewer than eight are read as their first and last four (or two), which
// overlap: two names read the same way differ first where their bytes do.
uint64_t FoldedOrderWord(const char* bytes, std::size_t count)
{
    uint64_t word = 0;
    if (count == 8)
        word = LoadInOrder<uint64_t>(bytes);
    else if (count >= 4)
        word = uint64_t(LoadInOrder<uint32_t>(bytes)) << 32 | LoadInOrder<uint32_t>(bytes + count - 4);
    else if (count >= 2)
        word = uint64_t(LoadInOrder<uint16_t>(bytes)) << 16 | LoadInOrder<uint16_t>(bytes + count - 2);
    else
        word = static_cast<unsigned char>(bytes[0]);
    return FoldWord(word);
}

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// The characters the line reader decides about one at a time, with the NUL that ends every
// text it is fed; any other is kept as it stands.
constexpr char kDecidedChars[] = " \"\r\n";

std::string NameOfId(uint16_t id)
{
    std::string name = LoadResText(id);
    if (name.size() > std::size_t(SettingsLimits::kIdName))
        name.resize(std::size_t(SettingsLimits::kIdName));
    return name;
}

std::string TextOfId(uint16_t id, const char* fallback)
{
    std::string text = LoadResText(id);
    return text.empty() ? std::string(fallback) : text;
}

// One leading and one trailing double quote removed.
std::string_view Unquoted(std::string_view text)
{
    if (!text.empty() && text.front() == '"')
        text.remove_prefix(1);
    if (!text.empty() && text.back() == '"')
        text.remove_suffix(1);
    return text;
}

std::string Cut(std::string text, std::size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

// A key name as written: quoted when reading would otherwise change it.
void AppendStoredName(std::string& text, const std::string& name)
{
    const bool quote = name.find(' ') != std::string::npos ||
                       (!name.empty() && (name.front() == '#' || name.front() == '[' || name.front() == '"'));
    if (quote)
        text.append("\"").append(name).append("\"");
    else
        text.append(name);
}

// A stored value as String(text) holds it (up to a NUL), read in place without a copy: the
// typed getters only read it.
class StoredValueText : public String {
public:
    explicit StoredValueText(const std::string& text)
        : String(ViewTag{}, const_cast<char*>(text.c_str()),
                 int16_t(::strnlen(text.c_str(), std::min(text.size(), std::size_t(kMaxTextLength)))))
    {}
};

// Puts an entry under a name: one already there under another spelling takes the new
// spelling (a later occurrence of a name wins whole). Tried at the end first: a file the
// program wrote holds its names in order, so that each goes after the last. The value stays
// put until it is known where it goes.
template <class Value>
Value& StoreNamed(std::map<std::string, Value, SettingsNameLess>& entries, std::string_view name, Value value)
{
    const std::size_t before = entries.size();
    const auto at = entries.try_emplace(entries.end(), std::string(name), std::move(value));
    if (entries.size() != before)
        return at->second;
    if (at->first == name) {
        at->second = std::move(value);
        return at->second;
    }
    const auto next = std::next(at);
    auto node = entries.extract(at);
    node.key() = name;
    node.mapped() = std::move(value);
    return entries.insert(next, std::move(node))->second;
}

}  // namespace

bool SettingsNameLess::operator()(std::string_view a, std::string_view b) const
{
    // Eight bytes at a time, folded and compared as one number: a key is looked up among a
    // section's keys with every value read, and a byte walk was a tenth of reading a file.
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    for (; i + sizeof(uint64_t) <= n; i += sizeof(uint64_t)) {
        const uint64_t x = FoldedOrderWord(a.data() + i, sizeof(uint64_t));
        const uint64_t y = FoldedOrderWord(b.data() + i, sizeof(uint64_t));
        if (x != y)
            return x < y;
    }
    if (i < n) {
        const uint64_t x = FoldedOrderWord(a.data() + i, n - i);
        const uint64_t y = FoldedOrderWord(b.data() + i, n - i);
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

bool SettingsNamesEqual(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    }
    return true;
}

// Cuts lines out of the bytes of a file, fed in pieces of any size. A CR or LF ends a line,
// together with one more CR or LF directly after it. Blanks outside double quotes are dropped
// except on section headers and comments; NULs are dropped; a line keeps at most kLine
// characters.
class SettingsFile::LineReader {
public:
    explicit LineReader(SettingsFile& owner) : owner_(owner) { line_.reserve(SettingsLimits::kLine); }

    // bytes[count] is a NUL.
    void Feed(const char* bytes, std::size_t count)
    {
        std::size_t i = 0;
        while (i < count) {
            if (started_ && !afterBreak_) {
                // Inside a line, a run of characters that need no decision goes in at once.
                const std::size_t end = i + std::strcspn(bytes + i, kDecidedChars);
                Keep(bytes + i, end - i);
                i = end;
                if (i == count)
                    break;
            }
            Take(bytes[i++]);
        }
    }
    // The end of the file: the last line is interpreted even without a line break.
    void Finish()
    {
        if (started_)
            EndLine();
    }

private:
    void Take(char c)
    {
        if (c == '\0')
            return;  // a name or value is a C text, which a NUL would cut
        if (afterBreak_) {
            afterBreak_ = false;
            if (IsLineBreak(c))
                return;
        }
        if (IsLineBreak(c)) {
            EndLine();
            afterBreak_ = true;
            return;
        }
        if (!started_) {
            started_ = true;
            keepBlanks_ = c == '[' || c == '#';
        }
        if (c == '"')
            inQuotes_ = !inQuotes_;
        else if (c == ' ' && !keepBlanks_ && !inQuotes_)
            return;
        Keep(&c, 1);
    }

    void Keep(const char* chars, std::size_t count)
    {
        if (line_.size() >= SettingsLimits::kLine)
            return;
        if (count == 1)
            line_.push_back(*chars);
        else
            line_.append(chars, std::min(count, SettingsLimits::kLine - line_.size()));
    }

    void EndLine()
    {
        owner_.ParseLine(line_);
        line_.clear();
        started_ = false;
        keepBlanks_ = false;
        inQuotes_ = false;
    }

    SettingsFile& owner_;
    std::string line_;
    bool started_ = false;
    bool keepBlanks_ = false;
    bool inQuotes_ = false;
    bool afterBreak_ = false;
};

SettingsFile::SettingsFile(const char* path) : path_(path ? path : ""), file_(path_.c_str()) {}

SettingsFile::~SettingsFile()
{
    // Owners write and look at the result themselves; this is the last try, with no one to
    // tell.
    if (binarySave_)
        (void)FinishBinaryWrite(false);
    if (dirty_)
        (void)Flush();
}

Result SettingsFile::ParseText()
{
    const uint16_t error = file_.Open(kFileReadDenyNone);
    if (error != 0)
        return error;
    LineReader reader(*this);
    // A page at a time: the line reader joins lines cut at the chunk's end.
    char chunk[kReadChunk + 1];
    uint16_t result = 0;
    for (;;) {
        uint32_t done = 0;
        if (file_.Read(chunk, kReadChunk, done) != 0) {
            // The line being read may be cut: only the whole lines before it count.
            result = 1;
            break;
        }
        if (done == 0) {
            reader.Finish();
            break;
        }
        chunk[done] = '\0';
        reader.Feed(chunk, done);
    }
    (void)file_.Close();  // only read
    return result;
}

void SettingsFile::ParseBytes(const char* bytes, std::size_t count)
{
    // Fed with the NUL after them that the reader needs.
    const std::string text(bytes, count);
    LineReader reader(*this);
    reader.Feed(text.c_str(), text.size());
    reader.Finish();
}

void SettingsFile::ParseLine(const std::string& line)
{
    if (line.empty())
        return;
    if (line.front() == '[') {
        const std::size_t close = line.find(']', 1);
        const std::string name =
            Cut(line.substr(1, close == std::string::npos ? std::string::npos : close - 1), SettingsLimits::kName);
        // A section read again starts afresh: the later one wins.
        current_ = &StoreNamed(sections_, name, SettingsSection{name, {}});
        return;
    }
    if (!current_)
        return;
    const std::string_view text(line);
    if (text.front() == '#') {
        StoreNamed(current_->keys, text.substr(0, SettingsLimits::kName), std::string());
        return;
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return;
    // The later occurrence wins, and it keeps its own spelling of the name.
    StoreNamed(current_->keys, Unquoted(text.substr(0, equals)).substr(0, SettingsLimits::kName),
               std::string(text.substr(equals + 1, SettingsLimits::kValue)));
}

std::string SettingsFile::Text() const
{
    std::string text;
    for (const auto& [name, section] : sections_) {
        text.append("[").append(section.name).append("]\r\n");
        for (const auto& [key, value] : section.keys) {
            if (value.empty())
                continue;
            AppendStoredName(text, key);
            text.append(" = ").append(value).append("\r\n");
        }
        text.append("\r\n");
    }
    return text;
}

Result SettingsFile::Flush()
{
    LockedFile saver;
    DiskFile out;
    bool backup = false;
    uint16_t result = saver.BeginSave(path_.c_str(), out, false, backup, nullptr);
    if (result != 0)
        return result;
    // Made only once there is a file to take it.
    const std::string text = Text();
    if (!out.WriteExact(text.data(), uint32_t(text.size()))) {
        saver.RollBackSave(out);
        return out.LastError() != 0 ? out.LastError() : kFileErrorDiskFull;
    }
    result = saver.FinishSave(out);
    if (result == 0)
        dirty_ = false;
    return result;
}

Result SettingsFile::BeginBinaryWrite()
{
    if (binarySave_)
        (void)FinishBinaryWrite(false);  // an unfinished write is given up, its new file removed
    binarySave_ = std::make_unique<LockedFile>();
    bool backup = false;
    const uint16_t result = binarySave_->BeginSave(path_.c_str(), file_, false, backup, nullptr);
    if (result != 0)
        binarySave_.reset();
    return result;
}

Result SettingsFile::FinishBinaryWrite(bool good)
{
    if (!binarySave_)
        return LockedFileResult::CannotOpen;
    uint16_t result = LockedFileResult::InputOutput;
    if (good)
        result = binarySave_->FinishSave(file_);
    else
        binarySave_->RollBackSave(file_);
    binarySave_.reset();
    file_.SetPath(path_.c_str());
    return result;
}

bool SettingsFile::SelectSection(uint16_t sectionId) { return FindSection(NameOfId(sectionId).c_str()); }

bool SettingsFile::SelectOrAddSection(uint16_t sectionId) { return FindOrAddSection(NameOfId(sectionId).c_str()); }

bool SettingsFile::FindSection(const char* name)
{
    const auto found = sections_.find(std::string_view(name ? name : ""));
    current_ = found == sections_.end() ? nullptr : &found->second;
    return current_ != nullptr;
}

bool SettingsFile::FindOrAddSection(const char* name)
{
    const std::string text = Cut(name ? name : "", SettingsLimits::kName);
    auto found = sections_.find(text);
    if (found == sections_.end())
        found = sections_.emplace(text, SettingsSection{text, {}}).first;
    current_ = &found->second;
    return true;
}

const std::string* SettingsFile::FindKey(const char* key) const
{
    if (!current_)
        return nullptr;
    const auto found = current_->keys.find(std::string_view(key ? key : ""));
    return found == current_->keys.end() ? nullptr : &found->second;
}

std::string SettingsFile::StoredString(const std::string& value)
{
    std::string text = value;
    std::replace_if(text.begin(), text.end(), IsLineBreak, ' ');
    const bool quote = text.find(' ') != std::string::npos ||
                       (!text.empty() && (text.front() == '#' || text.front() == '"' || text.back() == '"'));
    if (!quote)
        return Cut(text, SettingsLimits::kStringValue);
    return "\"" + Cut(text, SettingsLimits::kStringValue - 2) + "\"";
}

bool SettingsFile::PutValue(const char* key, std::string stored)
{
    if (!current_)
        return false;
    StoreNamed(current_->keys, std::string_view(key ? key : "").substr(0, SettingsLimits::kName), std::move(stored));
    dirty_ = true;
    return true;
}

bool SettingsFile::GetShortNamed(const char* key, int16_t& value) const
{
    const std::string* text = FindKey(key);
    int16_t number = 0;
    if (!text || !StoredValueText(*text).ToInt(number))
        return false;
    value = number;
    return true;
}

bool SettingsFile::GetLongNamed(const char* key, int32_t& value) const
{
    const std::string* text = FindKey(key);
    int32_t number = 0;
    if (!text || !StoredValueText(*text).ToLong(number))
        return false;
    value = number;
    return true;
}

bool SettingsFile::GetDoubleNamed(const char* key, double& value) const
{
    const std::string* text = FindKey(key);
    double number = 0;
    if (!text || StoredValueText(*text).ToReal(number) == 0)
        return false;
    value = number;
    return true;
}

bool SettingsFile::GetStringNamed(const char* key, String& value) const
{
    const std::string* text = FindKey(key);
    if (!text)
        return false;
    value = std::string(Unquoted(*text)).c_str();
    return true;
}

bool SettingsFile::GetFlagNamed(const char* key, bool& value) const
{
    const std::string* text = FindKey(key);
    if (!text)
        return false;
    if (SettingsNamesEqual(*text, TextOfId(kTrueWordId, "TRUE"))) {
        value = true;
        return true;
    }
    if (SettingsNamesEqual(*text, TextOfId(kFalseWordId, "FALSE"))) {
        value = false;
        return true;
    }
    return false;
}

bool SettingsFile::GetListNamed(const char* key, std::vector<std::string>& items, int16_t& count) const
{
    const std::string* text = FindKey(key);
    if (!text)
        return false;
    const std::size_t wanted = count > 0 ? std::size_t(count) : 0;
    std::vector<std::string> found;
    // Room for the few items a list mostly holds, so that the list is not made again as it
    // grows: a field list of a thousand lines reads one list from each.
    found.reserve(std::min(wanted, kListItemsReserved));
    std::string item;
    bool inQuotes = false;
    bool received = false;  // the current item took a character since the last comma
    const char* chars = text->c_str();
    std::size_t at = 0;
    while (at < text->size() && found.size() < wanted) {
        // Up to the next comma or double quote (or a NUL, taken on its own), the characters
        // only go into the item.
        const std::size_t run = std::strcspn(chars + at, ",\"");
        if (run > 0) {
            item.append(chars + at, run);
            received = true;
            at += run;
            continue;
        }
        const char c = chars[at++];
        if (c == ',' && !inQuotes) {
            found.emplace_back(Unquoted(item));
            item.clear();
            received = false;
            continue;
        }
        if (c == '"')
            inQuotes = !inQuotes;
        item.push_back(c);
        received = true;
    }
    if (received && found.size() < wanted)
        found.emplace_back(Unquoted(item));
    count = int16_t(found.size());
    items = std::move(found);
    return true;
}

bool SettingsFile::PutShortNamed(const char* key, int16_t value)
{
    String text;
    text.FormatInt(value);
    return PutValue(key, text.Text());
}

bool SettingsFile::PutLongNamed(const char* key, int32_t value)
{
    String text;
    text.FormatLong(value);
    return PutValue(key, text.Text());
}

bool SettingsFile::PutDoubleNamed(const char* key, double value, int decimals)
{
    String text;
    text.FormatReal(value, 0, decimals);
    return PutValue(key, text.Text());
}

bool SettingsFile::PutStringNamed(const char* key, const String& value)
{
    return PutValue(key, StoredString(value.Text()));
}

bool SettingsFile::PutFlagNamed(const char* key, bool value)
{
    return PutValue(key, value ? TextOfId(kTrueWordId, "TRUE") : TextOfId(kFalseWordId, "FALSE"));
}

bool SettingsFile::PutListNamed(const char* key, const std::vector<std::string>& items, int16_t count)
{
    std::string joined;
    const std::size_t n = std::min(items.size(), std::size_t(std::max<int16_t>(count, 0)));
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0)
            joined += ",";
        std::string item = items[i];
        std::replace_if(item.begin(), item.end(), IsLineBreak, ' ');
        // A list has no escape for a double quote: one inside an item would end or begin the
        // quoting and cut the rest of the list apart, so it is written as a single quote.
        std::replace(item.begin(), item.end(), '"', '\'');
        // A comma inside an item would split it when read back: such an item is quoted too.
        joined += item.find_first_of(" ,") != std::string::npos ? "\"" + item + "\"" : item;
    }
    return PutValue(key, Cut(joined, SettingsLimits::kListValue));
}

bool SettingsFile::GetShort(uint16_t keyId, int16_t& value) const
{
    return GetShortNamed(NameOfId(keyId).c_str(), value);
}
bool SettingsFile::GetLong(uint16_t keyId, int32_t& value) const
{
    return GetLongNamed(NameOfId(keyId).c_str(), value);
}
bool SettingsFile::GetDouble(uint16_t keyId, double& value) const
{
    return GetDoubleNamed(NameOfId(keyId).c_str(), value);
}
bool SettingsFile::GetString(uint16_t keyId, String& value) const
{
    return GetStringNamed(NameOfId(keyId).c_str(), value);
}
bool SettingsFile::GetFlag(uint16_t keyId, bool& value) const { return GetFlagNamed(NameOfId(keyId).c_str(), value); }
bool SettingsFile::GetList(uint16_t keyId, std::vector<std::string>& items, int16_t& count) const
{
    return GetListNamed(NameOfId(keyId).c_str(), items, count);
}
bool SettingsFile::PutShort(uint16_t keyId, int16_t value) { return PutShortNamed(NameOfId(keyId).c_str(), value); }
bool SettingsFile::PutLong(uint16_t keyId, int32_t value) { return PutLongNamed(NameOfId(keyId).c_str(), value); }
bool SettingsFile::PutDouble(uint16_t keyId, double value, int decimals)
{
    return PutDoubleNamed(NameOfId(keyId).c_str(), value, decimals);
}
bool SettingsFile::PutString(uint16_t keyId, const String& value)
{
    return PutStringNamed(NameOfId(keyId).c_str(), value);
}
bool SettingsFile::PutFlag(uint16_t keyId, bool value) { return PutFlagNamed(NameOfId(keyId).c_str(), value); }
bool SettingsFile::PutList(uint16_t keyId, const std::vector<std::string>& items, int16_t count)
{
    return PutListNamed(NameOfId(keyId).c_str(), items, count);
}
