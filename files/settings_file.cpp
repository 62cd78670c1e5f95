#include "files/settings_file.h"

#include "core/locked_file.h"
#include "core/res_message.h"

#include <algorithm>

namespace {

constexpr uint16_t kTrueWordId = 886;
constexpr uint16_t kFalseWordId = 887;
constexpr uint32_t kReadChunk = 4096;

char FoldCase(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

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
std::string Unquoted(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    if (end > begin && text[begin] == '"')
        ++begin;
    if (end > begin && text[end - 1] == '"')
        --end;
    return text.substr(begin, end - begin);
}

std::string Cut(std::string text, std::size_t limit)
{
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

// A key name as written: quoted when reading would otherwise change it.
std::string StoredName(const std::string& name)
{
    const bool quote = name.find(' ') != std::string::npos ||
                       (!name.empty() && (name.front() == '#' || name.front() == '[' || name.front() == '"'));
    return quote ? "\"" + name + "\"" : name;
}

}  // namespace

bool SettingsNameLess::operator()(const std::string& a, const std::string& b) const
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = static_cast<unsigned char>(FoldCase(a[i]));
        const unsigned char y = static_cast<unsigned char>(FoldCase(b[i]));
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

bool SettingsNamesEqual(const std::string& a, const std::string& b)
{
    const SettingsNameLess less;
    return !less(a, b) && !less(b, a);
}

// Cuts lines out of the bytes of a file, fed in pieces of any size. A CR or LF ends a line,
// together with one more CR or LF directly after it. Blanks outside double quotes are dropped
// except on section headers and comments; NULs are dropped; a line keeps at most kLine
// characters.
class SettingsFile::LineReader {
public:
    explicit LineReader(SettingsFile& owner) : owner_(owner) {}

    void Feed(const char* bytes, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            Take(bytes[i]);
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
        if (line_.size() < SettingsLimits::kLine)
            line_.push_back(c);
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
    char chunk[kReadChunk];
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
        reader.Feed(chunk, done);
    }
    (void)file_.Close();  // only read
    return result;
}

void SettingsFile::ParseBytes(const char* bytes, std::size_t count)
{
    LineReader reader(*this);
    reader.Feed(bytes, count);
    reader.Finish();
}

void SettingsFile::ParseLine(const std::string& line)
{
    if (line.empty())
        return;
    if (line.front() == '[') {
        const std::size_t close = line.find(']', 1);
        std::string name =
            Cut(line.substr(1, close == std::string::npos ? std::string::npos : close - 1), SettingsLimits::kName);
        // A section read again starts afresh: the later one wins.
        sections_.erase(name);
        SettingsSection& section = sections_[name];
        section.name = name;
        current_ = &section;
        return;
    }
    if (!current_)
        return;
    if (line.front() == '#') {
        current_->keys.erase(Cut(line, SettingsLimits::kName));
        current_->keys.emplace(Cut(line, SettingsLimits::kName), std::string());
        return;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos)
        return;
    const std::string key = Cut(Unquoted(line.substr(0, equals)), SettingsLimits::kName);
    const std::string value = Cut(line.substr(equals + 1), SettingsLimits::kValue);
    // The later occurrence wins, and it keeps its own spelling of the name.
    current_->keys.erase(key);
    current_->keys.emplace(key, value);
}

std::string SettingsFile::Text() const
{
    std::string text;
    for (const auto& [name, section] : sections_) {
        text += "[" + section.name + "]\r\n";
        for (const auto& [key, value] : section.keys) {
            if (!value.empty())
                text += StoredName(key) + " = " + value + "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

Result SettingsFile::Flush()
{
    const std::string text = Text();
    LockedFile saver;
    DiskFile out;
    bool backup = false;
    uint16_t result = saver.BeginSave(path_.c_str(), out, false, backup, nullptr);
    if (result != 0)
        return result;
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
    const auto found = sections_.find(std::string(name ? name : ""));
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
    const auto found = current_->keys.find(std::string(key ? key : ""));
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
    const std::string name = Cut(key ? key : "", SettingsLimits::kName);
    current_->keys.erase(name);
    current_->keys.emplace(name, std::move(stored));
    dirty_ = true;
    return true;
}

bool SettingsFile::GetShortNamed(const char* key, int16_t& value) const
{
    const std::string* text = FindKey(key);
    int16_t number = 0;
    if (!text || !String(text->c_str()).ToInt(number))
        return false;
    value = number;
    return true;
}

bool SettingsFile::GetLongNamed(const char* key, int32_t& value) const
{
    const std::string* text = FindKey(key);
    int32_t number = 0;
    if (!text || !String(text->c_str()).ToLong(number))
        return false;
    value = number;
    return true;
}

bool SettingsFile::GetDoubleNamed(const char* key, double& value) const
{
    const std::string* text = FindKey(key);
    double number = 0;
    if (!text || String(text->c_str()).ToReal(number) == 0)
        return false;
    value = number;
    return true;
}

bool SettingsFile::GetStringNamed(const char* key, String& value) const
{
    const std::string* text = FindKey(key);
    if (!text)
        return false;
    value = Unquoted(*text).c_str();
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
    std::string item;
    bool inQuotes = false;
    bool received = false;  // the current item took a character since the last comma
    for (const char c : *text) {
        if (found.size() >= wanted)
            break;
        if (c == ',' && !inQuotes) {
            found.push_back(Unquoted(item));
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
        found.push_back(Unquoted(item));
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
