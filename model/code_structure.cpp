/*
 * Describes a code as a start text followed by a fixed number of levels, and splits, compares,
 * counts up and stores codes by that description. CompareCodes and NextCode both find a level's
 * characters through ExtractField, so its rules for separators and lengths govern both. The two
 * ReadSettings fill a separate structure and assign it to this one only at the end, so a refused
 * setting leaves the old format whole. The shared structures exist from CreateCodeStructures until
 * DestroyCodeStructures; outside that span GetCodeStructure answers null.
 */
#include "model/code_structure.h"

#include "core/byte_stream.h"
#include "core/res_message.h"
#include "model/settings_text_store.h"

#include <cstdio>
#include <memory>
#include <string>
#include <strings.h>

namespace {

bool IsHighest(char c) { return c == '9' || c == 'Z' || c == 'z'; }
char LowestAfter(char highest) { return highest == '9' ? '0' : highest == 'Z' ? 'A' : 'a'; }
// A number that grows gets a leading 1, as 99 becomes 100; letters have no zero, so ZZ becomes
// AAA.
char NewPositionAfter(char highest) { return highest == '9' ? '1' : highest == 'Z' ? 'A' : 'a'; }

std::string Cut(const char* text, std::size_t maximum)
{
    std::string s = text ? text : "";
    if (s.size() > maximum)
        s.resize(maximum);
    return s;
}

// A level text the format editor can make: none, or letters only, or digits only. Anything
// else is a damaged setting (and could not be written back as a list item).
bool SoundLevelText(const String& text)
{
    bool letters = false;
    bool digits = false;
    for (const char* c = text.Text(); *c; ++c) {
        if ((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z'))
            letters = true;
        else if (*c >= '0' && *c <= '9')
            digits = true;
        else
            return false;
    }
    return !(letters && digits);
}

// A separator the format editor can choose (or none; a zero byte stands for none).
bool SoundSeparatorChoice(char separator)
{
    return separator == '\0' || separator == kNoCodeSeparator || separator == ' ' || separator == '.' ||
           separator == '-';
}

// The separator a stored level gets: a varying level always has one, as the format editor
// makes sure.
char SoundSeparator(char separator, bool varyLength)
{
    if (separator == '\0')
        separator = kNoCodeSeparator;
    if (varyLength && separator == kNoCodeSeparator)
        separator = '.';
    return separator;
}

std::string LevelKey(const std::string& base, int16_t level)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", int(level));
    return base + digits;
}

// TRUE/FALSE words of the string table; anything else leaves the flag alone.
void TakeFlag(const String& item, uint8_t& flag)
{
    if (strcasecmp(item.Text(), TrueText().Text()) == 0)
        flag = 1;
    else if (strcasecmp(item.Text(), FalseText().Text()) == 0)
        flag = 0;
}

}  // namespace

CodeStructure::CodeStructure()
{
    for (int16_t i = 0; i < kCodeLevels; ++i) {
        // Levels alternate from the top: "A", "0", "A" and so on.
        const bool alpha = i % 2 == 0;
        levels_[i].alpha = alpha ? 1 : 0;
        levels_[i].text = alpha ? "A" : "0";
    }
}

CodeStructure::CodeStructure(const CodeStructure& other) : start_(other.start_.Text())
{
    // Levels are copied member by member here and in operator=, and compared so in SameAs; a
    // member added to CodeLevel must be added in all three.
    for (int16_t i = 0; i < kCodeLevels; ++i) {
        levels_[i].varyLength = other.levels_[i].varyLength;
        levels_[i].alpha = other.levels_[i].alpha;
        levels_[i].separator = other.levels_[i].separator;
        levels_[i].text = other.levels_[i].text.Text();
    }
}

CodeStructure& CodeStructure::operator=(const CodeStructure& other)
{
    if (this != &other) {
        start_ = other.start_.Text();
        for (int16_t i = 0; i < kCodeLevels; ++i) {
            levels_[i].varyLength = other.levels_[i].varyLength;
            levels_[i].alpha = other.levels_[i].alpha;
            levels_[i].separator = other.levels_[i].separator;
            levels_[i].text = other.levels_[i].text.Text();
        }
    }
    return *this;
}

void CodeStructure::SetStartString(const char* text) { start_ = Cut(text, kCodeTextMaximum).c_str(); }

bool CodeStructure::SameAs(const CodeStructure& other) const
{
    // The std::string makes this compare characters rather than pointers.
    if (std::string(start_.Text()) != other.start_.Text())
        return false;
    for (int16_t i = 0; i < kCodeLevels; ++i) {
        const CodeLevel& a = levels_[i];
        const CodeLevel& b = other.levels_[i];
        if (a.varyLength != b.varyLength || a.alpha != b.alpha || a.separator != b.separator ||
            std::string(a.text.Text()) != b.text.Text())
            return false;
    }
    return true;
}

void CodeStructure::ExtractField(const char* code, int16_t index, int16_t& position, String& field) const
{
    const std::string text = code ? code : "";
    const auto length = int32_t(text.size());
    // The start text is skipped by its length alone; the code's own characters there are not
    // checked against it.
    int32_t p = start_.Length();
    // Steps over the levels before the wanted one. With varying levels separated by '.' and no
    // start text, "1.10" at index 1 scans to the '.' at 1, steps past it to 2 and yields "10".
    for (int16_t i = 0; i < index && i < kCodeLevels; ++i) {
        const CodeLevel& level = levels_[i];
        if (level.varyLength) {
            while (p < length && text[std::size_t(p)] != level.separator)
                ++p;
        } else {
            // A fixed level advances by its full length even when the code is shorter, so the
            // position can pass the end; the field is then empty.
            p += level.text.Length();
            if (!level.HasSeparator())
                continue;
        }
        ++p;  // the separator
    }
    position = int16_t(p);
    std::string out;
    if (index >= 0 && index < kCodeLevels) {
        const CodeLevel& level = levels_[index];
        // The field ends at the first of these: the end of the code, the longest field allowed,
        // the length of a fixed level, or the separator.
        for (int32_t q = p; q < length && int32_t(out.size()) < kCodeTextMaximum; ++q) {
            if (!level.varyLength && int32_t(out.size()) >= level.text.Length())
                break;
            if (text[std::size_t(q)] == level.separator)
                break;
            out += text[std::size_t(q)];
        }
    }
    field = out.c_str();
}

int16_t CodeStructure::CompareCodes(const char* a, const char* b) const
{
    for (int16_t i = 0; i < kCodeLevels; ++i) {
        String fieldA(kCodeTextMaximum);
        String fieldB(kCodeTextMaximum);
        int16_t position = 0;
        ExtractField(a, i, position, fieldA);
        ExtractField(b, i, position, fieldB);
        // Length decides before characters, so "9" precedes "10" and "Z" precedes "AA". A code
        // that stops at this level has length 0 here and sorts before its children, as "1" before
        // "1.1".
        if (fieldA.Length() != fieldB.Length())
            return fieldA.Length() < fieldB.Length() ? int16_t(-1) : int16_t(1);
        // Both fields are empty, since their lengths are equal; the codes end together.
        if (fieldA.IsEmpty())
            return 0;
        // Bytes compare as unsigned, so characters above 127 follow the ASCII ones whether or not
        // char is signed.
        for (int16_t c = 0; c < fieldA.Length(); ++c)
            if (fieldA[c] != fieldB[c])
                return uint8_t(fieldA[c]) < uint8_t(fieldB[c]) ? int16_t(-1) : int16_t(1);
    }
    return 0;
}

bool CodeStructure::NextCode(String& code, int16_t index, bool warn) const
{
    if (index < 0 || index >= kCodeLevels)
        return false;
    const CodeLevel& level = levels_[index];
    String extracted(kCodeTextMaximum);
    int16_t position = 0;
    ExtractField(code.Text(), index, position, extracted);
    std::string field = extracted.Text();

    // A code that does not reach this level yet starts it with the level's own text.
    if (field.empty()) {
        field = level.text.Text();
    } else {
        bool allHighest = true;
        for (char c : field)
            allHighest = allHighest && IsHighest(c);
        // A full field cannot take another position: fixed-length at its length, or any field
        // at the longest a field is read.
        const bool full = allHighest && ((!level.varyLength && int32_t(field.size()) >= level.text.Length()) ||
                                         int32_t(field.size()) >= kCodeTextMaximum);
        if (full) {
            if (warn)
                ShowWarning(code_strings::LevelFull);
            // The code is still as it came in, because it is assigned only at the end.
            return false;
        }
        // Counts up from the right with a carry: "199" turns both nines to 0 and the 1 to 2,
        // giving "200". A space is an unfilled position: it takes the first character of the
        // level's kind and ends the carry.
        for (std::size_t i = field.size(); i-- > 0;) {
            char& c = field[i];
            if (c == ' ') {
                c = level.alpha ? 'A' : '1';
                break;
            }
            if (IsHighest(c)) {
                const char highest = c;
                c = LowestAfter(highest);
                // The carry ran out of positions, so the field grows: "99" is "00" by now and
                // becomes "100". The insertion can move the characters, so c must not be used
                // after it.
                if (i == 0)
                    field.insert(field.begin(), NewPositionAfter(highest));
                continue;
            }
            ++c;
            break;
        }
    }

    std::string text = code.Text();
    // Deeper levels are dropped along with the old field: with '.' separators, "1.2.3" counted up
    // at index 1 becomes "1.3".
    if (int32_t(text.size()) > position)
        text.resize(std::size_t(position));
    while (int32_t(text.size()) < position)
        text += ' ';
    // Puts in the separator a shorter code lacks. For "1" at index 1 the position is 2: the
    // padding gives "1 ", this line "1.", and a level text of "0" makes it "1.0".
    if (index > 0 && position > 0 && levels_[index - 1].HasSeparator())
        text[std::size_t(position - 1)] = levels_[index - 1].separator;
    text += field;
    code = text.c_str();
    return true;
}

void CodeStructure::MaskText(String& out) const
{
    std::string mask = start_.Text();
    for (const CodeLevel& level : levels_) {
        // The first level without a text ends the mask, even if later levels have one.
        if (level.text.IsEmpty())
            break;
        mask += level.text.Text();
        // The last level shown keeps its separator too, so "A" and "0", each with '.', give "A.0."
        // after the start text.
        if (level.HasSeparator())
            mask += level.separator;
    }
    out = mask.c_str();
}

int16_t CodeStructure::LevelOfCode(const char* code) const
{
    std::string rest = code ? code : "";
    rest.erase(0, std::min<std::size_t>(rest.size(), std::size_t(start_.Length())));
    // An empty code, or one with nothing after the start text, also answers 0, the same as a
    // top-level code.
    int16_t deepest = 0;
    // Each level eats its part of the code, and the last one that found something to eat is the
    // answer. With varying '.' levels, "1.2" leaves "2" after level 0 and nothing after level 1,
    // so it answers 1; "1." answers 0.
    for (int16_t i = 0; i < kCodeLevels && !rest.empty(); ++i) {
        const CodeLevel& level = levels_[i];
        if (level.varyLength) {
            const std::size_t at = rest.find(level.separator);
            rest.erase(0, at == std::string::npos ? rest.size() : at + 1);
        } else {
            // A fixed level without a text has no field to eat and would still be counted as
            // reached.
            if (level.text.IsEmpty())
                break;
            rest.erase(0, std::min<std::size_t>(rest.size(), std::size_t(level.text.Length())));
            if (level.HasSeparator() && !rest.empty())
                rest.erase(0, 1);
        }
        deepest = i;
    }
    return deepest;
}

bool CodeStructure::WriteSettings(ByteStream& stream) const
{
    if (start_.Write(stream) != kReadGood)
        return false;
    for (const CodeLevel& level : levels_) {
        // ReadSettings takes these three bytes in the same order, followed by the level's text;
        // the two must change together.
        const uint8_t flags[3] = {level.varyLength, level.alpha, uint8_t(level.separator)};
        uint16_t done = 0;
        if (stream.WriteBytes(flags, 3, done) != 0 || done != 3)
            return false;
        if (level.text.Write(stream) != kReadGood)
            return false;
    }
    return true;
}

bool CodeStructure::ReadSettings(ByteStream& stream)
{
    auto read = std::make_unique<CodeStructure>();
    String text(kCodeTextMaximum);
    // The length is checked after reading, as well as being given to the String.
    if (text.Read(stream) != kReadGood || text.Length() > kCodeTextMaximum)
        return false;
    read->start_ = text.Text();
    for (CodeLevel& level : read->levels_) {
        uint8_t flags[3];
        uint16_t done = 0;
        if (stream.ReadBytes(flags, 3, done) != 0 || done != 3)
            return false;
        String levelText(kCodeTextMaximum);
        if (levelText.Read(stream) != kReadGood || levelText.Length() > kCodeTextMaximum ||
            !SoundLevelText(levelText) || !SoundSeparatorChoice(char(flags[2])))
            return false;
        // Any nonzero byte becomes 1, since SameAs compares the flags as plain values.
        level.varyLength = flags[0] ? 1 : 0;
        level.alpha = flags[1] ? 1 : 0;
        level.separator = SoundSeparator(char(flags[2]), level.varyLength != 0);
        level.text = levelText.Text();
    }
    *this = *read;
    return true;
}

bool CodeStructure::WriteSettings(SettingsTextStore& store, uint16_t prefixId) const
{
    const std::string base = LoadResText(prefixId) + LoadResText(code_strings::Level);
    // The start text is stored under the bare base key, and the levels under that key with "01",
    // "02" and so on added.
    bool good = store.PutString(base.c_str(), start_);
    for (int16_t i = 0; i < kCodeLevels; ++i) {
        const CodeLevel& level = levels_[i];
        String items[4];
        items[0] = level.text.Text();
        items[1] = level.alpha ? TrueText().Text() : FalseText().Text();
        // No separator is written as an empty item, which ReadSettings turns back into
        // kNoCodeSeparator.
        items[2] = level.HasSeparator() ? std::string(1, level.separator).c_str() : "";
        items[3] = level.varyLength ? TrueText().Text() : FalseText().Text();
        // The list is put before good is tested, so one failure does not keep the later levels
        // from being written.
        good = store.PutListNamed(LevelKey(base, int16_t(i + 1)).c_str(), items, 4) && good;
    }
    return good;
}

bool CodeStructure::ReadSettings(SettingsTextStore& store, uint16_t prefixId)
{
    const std::string base = LoadResText(prefixId) + LoadResText(code_strings::Level);
    // Starts from the current format, so whatever the store does not hold keeps its present value.
    // The stream version instead needs every level.
    CodeStructure read(*this);
    String start(kCodeTextMaximum);
    if (store.GetString(base.c_str(), start)) {
        if (start.Length() > kCodeTextMaximum)
            return false;
        read.start_ = start.Text();
    }
    for (int16_t i = 0; i < kCodeLevels; ++i) {
        String items[4];
        int16_t count = 4;
        if (!store.GetListNamed(LevelKey(base, int16_t(i + 1)).c_str(), items, count))
            continue;
        CodeLevel& level = read.levels_[i];
        // A list shorter than four items changes only the members it reaches.
        if (count >= 1) {
            if (items[0].Length() > kCodeTextMaximum || !SoundLevelText(items[0]))
                return false;
            level.text = items[0].Text();
        }
        if (count >= 2)
            TakeFlag(items[1], level.alpha);
        if (count >= 3) {
            if (!items[2].IsEmpty() && !SoundSeparatorChoice(items[2][0]))
                return false;
            level.separator = items[2].IsEmpty() ? kNoCodeSeparator : items[2][0];
        }
        if (count >= 4)
            TakeFlag(items[3], level.varyLength);
        // Done after the last item, because whether a separator is required depends on the varying
        // flag read just before.
        level.separator = SoundSeparator(level.separator, level.varyLength != 0);
    }
    *this = read;
    return true;
}

namespace {

struct CodeStructureSet {
    CodeStructure wbs;
    CodeStructure obs;
    CodeStructure rbs;
};

std::unique_ptr<CodeStructureSet>& Structures()
{
    // Built on the first call, so it does not depend on the order in which static objects are
    // initialized.
    static std::unique_ptr<CodeStructureSet> structures;
    return structures;
}

}  // namespace

void CreateCodeStructures()
{
    // A repeated call keeps the existing set and the formats already loaded into it.
    if (!Structures())
        Structures() = std::make_unique<CodeStructureSet>();
}

// Pointers obtained from GetCodeStructure dangle after this.
void DestroyCodeStructures() { Structures().reset(); }

CodeStructure* GetCodeStructure(CodeKind kind)
{
    CodeStructureSet* set = Structures().get();
    // Callers must allow for null; CompareBySortKeys, for one, then compares the field like any
    // other. The set keeps ownership of what is returned.
    if (!set)
        return nullptr;
    switch (kind) {
    case CodeKind::Wbs:
        return &set->wbs;
    case CodeKind::Obs:
        return &set->obs;
    case CodeKind::Rbs:
        return &set->rbs;
    }
    return nullptr;
}
