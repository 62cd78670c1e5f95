/*
 * Exercises the rules by which a code is built from a start string and up to ten levels, each
 * level a field of letters or digits with a length rule and an optional separator. Codes are
 * advanced, split, compared and measured against a default structure, a dotted one and small ones
 * set up per case. The structure is then written and read back, as bytes through an in-memory
 * stream and as named text settings through a memory store. Refused input has to leave the reading
 * structure as it was. The fixture catches message boxes, so warnings can be counted.
 */
#include "model/code_structure.h"

#include "core/byte_stream.h"
#include "model/settings_text_store.h"
#include "platform/user/message_box.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Writes append at the end while reads advance their own position from the start, so the two don't
// disturb each other.
class MemoryStream : public ByteStream {
public:
    explicit MemoryStream(std::string bytes = {}) : bytes_(std::move(bytes)) {}
    Result ReadBytes(void* buffer, uint16_t count, uint16_t& countRead) override
    {
        // Near the end a read is cut short and still returns 0, so a reader learns of truncated
        // data only from countRead. The position can't pass the size, which keeps the unsigned
        // subtraction from wrapping.
        countRead = uint16_t(std::min<std::size_t>(count, bytes_.size() - position_));
        std::memcpy(buffer, bytes_.data() + position_, countRead);
        position_ += countRead;
        return 0;
    }
    Result WriteBytes(const void* buffer, uint16_t count, uint16_t& countWritten) override
    {
        bytes_.append(static_cast<const char*>(buffer), count);
        countWritten = count;
        return 0;
    }
    bool StepBackOneByte() override { return false; }
    const std::string& Bytes() const { return bytes_; }

private:
    std::string bytes_;
    std::size_t position_ = 0;
};

// Replaces the message box with a hook that records the text and answers OK, so a warning neither
// waits for a user nor goes unnoticed.
class CodeStructureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        previousHook_ = win::SetMessageBoxHook([this](win::HWND, const char* text, const char*, win::UINT) {
            warnings_.push_back(text ? text : "");
            return int16_t(win::IDOK);
        });
    }
    // The hook captures this fixture, so it has to go before the fixture does; a later message box
    // would otherwise call into a dead object.
    void TearDown() override { win::SetMessageBoxHook(previousHook_); }

    // Sets the fields directly, with no check of their combination. The index counts from 0, while
    // the text settings number the same levels from 01.
    static void SetLevel(CodeStructure& s, int16_t index, const char* text, bool alpha, bool vary, char separator)
    {
        CodeLevel& level = s.Level(index);
        level.text = text;
        level.alpha = alpha ? 1 : 0;
        level.varyLength = vary ? 1 : 0;
        level.separator = separator;
    }
    // Start "P-"; level 1 letters of varying length ending in "."; level 2 two digits from 01
    // ending in "-"; level 3 one letter; no levels after it.
    static CodeStructure Dotted()
    {
        CodeStructure s;
        s.SetStartString("P-");
        SetLevel(s, 0, "A", true, true, '.');
        SetLevel(s, 1, "01", false, false, '-');
        SetLevel(s, 2, "A", true, false, kNoCodeSeparator);
        // The empty text ends the structure here, whatever the later levels hold: the mask is
        // "P-A.01-A" and stops after the third field.
        SetLevel(s, 3, "", false, false, kNoCodeSeparator);
        return s;
    }
    // NextCode changes its argument in place, so the code is copied first and the changed copy is
    // returned. The success flag is handed out only when asked for.
    static std::string Next(const CodeStructure& s, const char* code, int16_t level, bool* advanced = nullptr)
    {
        String text(code);
        const bool done = s.NextCode(text, level);
        if (advanced)
            *advanced = done;
        return text.Text();
    }

    std::vector<std::string> warnings_;
    win::MessageBoxHook previousHook_;
};

TEST_F(CodeStructureTest, DefaultStructure)
{
    const CodeStructure s;
    String mask;
    s.MaskText(mask);
    EXPECT_STREQ(mask.Text(), "A0A0A0A0A0");
    EXPECT_EQ(Next(s, "", 0), "A");
    // The code has no field at level 1 yet, so that level's first value is appended instead of
    // anything being advanced.
    EXPECT_EQ(Next(s, "A", 1), "A0");
    EXPECT_EQ(Next(s, "A0", 1), "A1");
    EXPECT_EQ(Next(s, "A3B2", 0), "B") << "what follows the level goes";
    EXPECT_EQ(Next(s, "A3B2", 2), "A3C");
}

// The last character advances first and carries to the left when it wraps: "09" gives "10" and
// "AZ" gives "BA". When the carry leaves the field, a varying level grows by one character, so
// "99" gives "100" and "Z" gives "AA". Small letters stay small.
TEST_F(CodeStructureTest, FieldsAdvanceLikeAnOdometer)
{
    struct Case {
        const char* text;  // the level's first value: its length is the fixed length
        bool alpha;
        bool vary;
        const char* code;
        const char* next;
    };
    const Case cases[] = {
        {"00", false, false, "09", "10"}, {"0", false, true, "9", "10"},    {"0", false, true, "99", "100"},
        {"00", false, false, "9", "10"},  // a short field grows to its length
        {"AA", true, false, "AZ", "BA"},  {"A", true, true, "Z", "AA"},     {"a", true, true, "z", "aa"},
        {"aa", true, false, "az", "ba"},  {"00", false, false, "1 ", "11"},  // a blank takes the first value
        {"AA", true, false, "A ", "AA"},  {"A", true, true, "M", "N"},
    };
    for (const Case& c : cases) {
        CodeStructure s;
        SetLevel(s, 0, c.text, c.alpha, c.vary, c.vary ? '.' : kNoCodeSeparator);
        EXPECT_EQ(Next(s, c.code, 0), c.next) << c.code;
    }
    EXPECT_TRUE(warnings_.empty());
}

// A level is full when its characters are all at their last value and it can't grow: a fixed field
// at its set length, a varying one at ten characters. The code then stays unchanged, the call
// returns false and one warning appears.
TEST_F(CodeStructureTest, FullLevelStaysAndWarns)
{
    struct Case {
        const char* text;
        bool alpha;
        bool vary;
        const char* code;
    };
    const Case cases[] = {
        {"0", false, false, "9"},
        {"AA", true, false, "ZZ"},
        {"00", false, false, "99"},
        {"0", false, true, "9999999999"},  // ten characters: the longest field
    };
    for (const Case& c : cases) {
        CodeStructure s;
        SetLevel(s, 0, c.text, c.alpha, c.vary, c.vary ? '.' : kNoCodeSeparator);
        warnings_.clear();
        bool advanced = true;
        EXPECT_EQ(Next(s, c.code, 0, &advanced), c.code);
        EXPECT_FALSE(advanced) << c.code;
        ASSERT_EQ(warnings_.size(), 1u) << c.code;
        EXPECT_NE(warnings_[0].find("full"), std::string::npos);
    }
    CodeStructure s;
    SetLevel(s, 0, "0", false, false, kNoCodeSeparator);
    String code("9");
    warnings_.clear();
    // The third argument turns off only the warning; the false result still reports the full
    // level.
    EXPECT_FALSE(s.NextCode(code, 0, false));
    EXPECT_TRUE(warnings_.empty()) << "a caller may warn once for many codes";
}

TEST_F(CodeStructureTest, StartStringAndSeparators)
{
    const CodeStructure s = Dotted();
    String mask;
    s.MaskText(mask);
    EXPECT_STREQ(mask.Text(), "P-A.01-A");
    EXPECT_EQ(Next(s, "P-", 0), "P-A");
    EXPECT_EQ(Next(s, "P-AB", 1), "P-AB.01");
    EXPECT_EQ(Next(s, "P-AB.01-C", 1), "P-AB.02");
    // Opening a new level first adds the separator of the level before it, here "-", and then the
    // first value "A".
    EXPECT_EQ(Next(s, "P-AB.02", 2), "P-AB.02-A");
    EXPECT_EQ(Next(s, "P-AB.02-A", 2), "P-AB.02-B");
    // Advancing level 0 carries AZ to BA and drops the deeper fields along with their separators.
    EXPECT_EQ(Next(s, "P-AZ.02-A", 0), "P-BA");

    int16_t position = -1;
    String field;
    // The position is an offset into the whole code, start string and separators included. In
    // "P-AB.07-C" the fields start at 2, 5 and 8, and the field text leaves its separator out.
    s.ExtractField("P-AB.07-C", 0, position, field);
    EXPECT_EQ(position, 2);
    EXPECT_STREQ(field.Text(), "AB");
    s.ExtractField("P-AB.07-C", 1, position, field);
    EXPECT_EQ(position, 5);
    EXPECT_STREQ(field.Text(), "07");
    s.ExtractField("P-AB.07-C", 2, position, field);
    EXPECT_EQ(position, 8);
    EXPECT_STREQ(field.Text(), "C");
    // A level the code doesn't reach gives an empty field, not the text of the last level present.
    s.ExtractField("P-AB", 2, position, field);
    EXPECT_STREQ(field.Text(), "");
}

// Codes are compared level by level, and the first differing level decides. Number fields of
// varying length compare by value, so 9 comes before 10 and "2.9" before "2.10", where plain text
// order would reverse them. A code that is the beginning of another comes first. Case isn't
// folded: "a" follows "B", as in their character values 97 and 66.
TEST_F(CodeStructureTest, CompareCodes)
{
    const CodeStructure plain;
    CodeStructure numbers;
    SetLevel(numbers, 0, "0", false, true, '.');
    SetLevel(numbers, 1, "0", false, true, '.');
    struct Case {
        const CodeStructure* s;
        const char* a;
        const char* b;
        int16_t result;
    };
    const Case cases[] = {
        {&plain, "A", "A1", -1},       {&plain, "A1", "A1", 0},       {&plain, "A1", "A", 1}, {&plain, "B", "A1", 1},
        {&plain, "A1B", "A2", -1},     {&plain, "a", "B", 1},         {&plain, "", "", 0},    {&numbers, "9", "10", -1},
        {&numbers, "10.2", "9.10", 1}, {&numbers, "2.9", "2.10", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.s->CompareCodes(c.a, c.b), c.result) << c.a << " / " << c.b;
}

// The result is the zero-based index of the deepest level with any character in it. A trailing
// separator doesn't open the next level, so "P-AB." is still 0. An empty code or a bare start
// string also gives 0. Extra characters stay with the last level, as "CDE" does at level 2.
TEST_F(CodeStructureTest, LevelOfCode)
{
    const CodeStructure plain;
    const CodeStructure dotted = Dotted();
    struct Case {
        const CodeStructure* s;
        const char* code;
        int16_t level;
    };
    const Case cases[] = {
        {&plain, "", 0},           {&plain, "A", 0},         {&plain, "A1", 1},         {&plain, "A1B", 2},
        {&plain, "A1B2C3D4E5", 9}, {&dotted, "P-", 0},       {&dotted, "P-AB", 0},      {&dotted, "P-AB.", 0},
        {&dotted, "P-AB.01", 1},   {&dotted, "P-AB.01-", 1}, {&dotted, "P-AB.01-C", 2}, {&dotted, "P-AB.01-CDE", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.s->LevelOfCode(c.code), c.level) << c.code;
}

TEST_F(CodeStructureTest, BinarySettingsRoundTrip)
{
    const CodeStructure dotted = Dotted();
    MemoryStream out;
    ASSERT_TRUE(dotted.WriteSettings(out));
    // Start string, then ten levels of three flag bytes and a text.
    EXPECT_EQ(out.Bytes().substr(0, 5), std::string("\x02\x00P-\x00", 5));
    // The first five bytes are a two-byte length, low byte first, then "P-" and a zero that the
    // length doesn't count. Level 1 follows with both its flags set and "." as separator. The
    // explicit string lengths keep the zero bytes in the comparison.
    EXPECT_EQ(out.Bytes().substr(5, 3), std::string("\x01\x01.", 3));

    MemoryStream in(out.Bytes());
    CodeStructure read;
    ASSERT_TRUE(read.ReadSettings(in));
    EXPECT_TRUE(read.SameAs(dotted));
}

TEST_F(CodeStructureTest, DamagedBinarySettingsChangeNothing)
{
    MemoryStream out;
    ASSERT_TRUE(Dotted().WriteSettings(out));
    const std::string good = out.Bytes();
    // Tries each proper prefix, from nothing up to one byte short. A reader that stored values as
    // it went would fail the SameAs check once the start string had been read.
    for (std::size_t n = 0; n < good.size(); ++n) {
        MemoryStream in(good.substr(0, n));
        CodeStructure read;
        EXPECT_FALSE(read.ReadSettings(in)) << n;
        EXPECT_TRUE(read.SameAs(CodeStructure())) << n;
    }
    // A start string of eleven characters.
    MemoryStream tooLong(std::string("\x0b\x00", 2) + "ABCDEFGHIJK" + std::string(1, '\0') + good.substr(5));
    // The levels begin at byte 5 of the good data and are reused unharmed, so only the length of
    // the start string can cause the refusal.
    CodeStructure read;
    EXPECT_FALSE(read.ReadSettings(tooLong));
    EXPECT_TRUE(read.SameAs(CodeStructure()));
}

TEST_F(CodeStructureTest, TextSettingsRoundTrip)
{
    CodeStructure s = Dotted();
    // A blank separator has to be written in quotes, which tells it apart from the empty item that
    // means no separator.
    s.Level(1).separator = ' ';
    MemorySettingsStore store;
    ASSERT_TRUE(s.WriteSettings(store, code_strings::Wbs));
    EXPECT_EQ(store.Value("WBSLevel"), "P-");
    EXPECT_EQ(store.Value("WBSLevel01"), "A,TRUE,.,TRUE");
    EXPECT_EQ(store.Value("WBSLevel02"), "01,FALSE,\" \",FALSE");
    EXPECT_EQ(store.Value("WBSLevel03"), "A,TRUE,,FALSE");
    // Levels past the empty one are written too, so the store holds the complete set of ten.
    EXPECT_TRUE(store.Has("WBSLevel10"));

    CodeStructure read;
    ASSERT_TRUE(read.ReadSettings(store, code_strings::Wbs));
    EXPECT_TRUE(read.SameAs(s));

    CodeStructure other;
    ASSERT_TRUE(other.ReadSettings(store, code_strings::Rbs)) << "no RBS keys: nothing changes";
    EXPECT_TRUE(other.SameAs(CodeStructure()));
}

TEST_F(CodeStructureTest, AStartStringEndingInAQuoteMarkReadsBackWhole)
{
    // Each stored quoted, as a settings file holds a value with a quote mark at either end.
    for (const char* start : {"\"P-\"\"", "\"\"P\"", "\"\"\"\""}) {
        SCOPED_TRACE(start);
        CodeStructure s = Dotted();
        MemorySettingsStore store;
        // Only the start string has a key, so the levels keep the values from Dotted through the
        // first read. Writing then has to quote the start string so that the second read doesn't
        // strip a quote mark belonging to it.
        store.SetValue("WBSLevel", start);
        ASSERT_TRUE(s.ReadSettings(store, code_strings::Wbs));
        MemorySettingsStore written;
        ASSERT_TRUE(s.WriteSettings(written, code_strings::Wbs));
        CodeStructure read;
        ASSERT_TRUE(read.ReadSettings(written, code_strings::Wbs));
        EXPECT_TRUE(read.SameAs(s)) << written.Value("WBSLevel");
    }
}

TEST_F(CodeStructureTest, TextSettingsKeepWhatIsMissingOrUnreadable)
{
    MemorySettingsStore store;
    store.SetValue("OBSLevel01", "B,maybe,-,no");
    // A list may stop early: only the text is given here, and the items left out keep what the
    // level had.
    store.SetValue("OBSLevel02", "00");
    CodeStructure read;
    ASSERT_TRUE(read.ReadSettings(store, code_strings::Obs));
    EXPECT_STREQ(read.Level(0).text.Text(), "B");
    EXPECT_EQ(read.Level(0).alpha, 1) << "not a TRUE/FALSE word";
    EXPECT_EQ(read.Level(0).separator, '-');
    EXPECT_EQ(read.Level(0).varyLength, 0);
    EXPECT_STREQ(read.Level(1).text.Text(), "00");
    EXPECT_EQ(read.Level(1).alpha, 0);
    EXPECT_STREQ(read.Level(2).text.Text(), "A") << "no key for level 3";
    EXPECT_STREQ(read.StartString().Text(), "");

    // Eleven characters are one too many. The keys for levels 1 and 2 are still in the store and
    // were accepted above, yet they aren't applied either: one bad level refuses the whole read.
    store.SetValue("OBSLevel04", "ABCDEFGHIJK,TRUE,,FALSE");
    CodeStructure refused;
    EXPECT_FALSE(refused.ReadSettings(store, code_strings::Obs));
    EXPECT_TRUE(refused.SameAs(CodeStructure()));

    // A varying level always gets a separator.
    MemorySettingsStore vary;
    // The third item, the separator, is empty. A field of varying length needs one to mark its
    // end, so the reader supplies ".".
    vary.SetValue("WBSLevel01", "A,TRUE,,TRUE");
    CodeStructure varying;
    ASSERT_TRUE(varying.ReadSettings(vary, code_strings::Wbs));
    EXPECT_EQ(varying.Level(0).separator, '.');
}

TEST_F(CodeStructureTest, LevelTextsAndSeparatorsTheEditorCannotMakeAreRefused)
{
    // Found by fuzzing: a quote in a level text read, then written as a list that read back
    // as something else.
    const char* texts[] = {"1\"U", "A1", "1.2", "A B", "-"};
    for (const char* text : texts) {
        MemorySettingsStore store;
        // The quotes around the text are part of the setting, so characters such as the blank in
        // "A B" reach the level check as one item.
        store.SetValue("WBSLevel02", std::string("\"") + text + "\",FALSE,,FALSE");
        CodeStructure read;
        EXPECT_FALSE(read.ReadSettings(store, code_strings::Wbs)) << text;
        EXPECT_TRUE(read.SameAs(CodeStructure())) << text;

        MemoryStream out;
        CodeStructure damaged;
        // Writing doesn't check the level text, so the bad value gets into the bytes and it is the
        // reader that has to refuse it.
        damaged.Level(1).text = text;
        ASSERT_TRUE(damaged.WriteSettings(out));
        MemoryStream in(out.Bytes());
        EXPECT_FALSE(read.ReadSettings(in)) << text;
        EXPECT_TRUE(read.SameAs(CodeStructure())) << text;
    }
    MemorySettingsStore minimal;
    minimal.SetValue("WBSLevel02", "1\"U");  // the smallest setting the fuzzer found
    CodeStructure read;
    EXPECT_FALSE(read.ReadSettings(minimal, code_strings::Wbs));
    MemorySettingsStore comma;
    // Split at the commas outside quotes, this gives an empty text, an empty flag, "," as
    // separator and an empty last item.
    comma.SetValue("WBSLevel02", ",,\",");  // found by fuzzing: a comma for the separator
    EXPECT_FALSE(read.ReadSettings(comma, code_strings::Wbs));
    MemoryStream out;
    CodeStructure separated;
    separated.Level(1).separator = ',';
    ASSERT_TRUE(separated.WriteSettings(out));
    MemoryStream in(out.Bytes());
    EXPECT_FALSE(read.ReadSettings(in));
    MemorySettingsStore empty;
    empty.SetValue("WBSLevel02", ",FALSE,,FALSE");
    // The refused reads above left this structure at its defaults, so it can be reused here.
    EXPECT_TRUE(read.ReadSettings(empty, code_strings::Wbs)) << "an empty text ends the levels";
    EXPECT_STREQ(read.Level(1).text.Text(), "");
}

// Quote marks are removed and the commas inside them kept, while blanks around an item stay, as in
// " b". Splitting stops at the room given, so "1,2,3" with room for two returns 2. Joining quotes
// an item with a blank in it, and the empty last item shows only as the trailing comma.
TEST(SettingsListTest, SplitsAtCommasOutsideQuotes)
{
    String items[4];
    ASSERT_EQ(SplitSettingsList("a, b,\"c,d\",\" \"", items, 4), 4);
    EXPECT_STREQ(items[0].Text(), "a");
    EXPECT_STREQ(items[1].Text(), " b");
    EXPECT_STREQ(items[2].Text(), "c,d");
    EXPECT_STREQ(items[3].Text(), " ");
    EXPECT_EQ(SplitSettingsList("1,2,3", items, 2), 2);
    const String joined[3] = {String("x"), String("a b"), String("")};
    EXPECT_EQ(JoinSettingsList(joined, 3), "x,\"a b\",");
}

// The structures are shared by the whole process and are null outside the span between creating
// and destroying. A test that creates them must destroy them, or the first check here would depend
// on test order.
TEST(CodeStructuresTest, MadeAndDestroyedTogether)
{
    EXPECT_EQ(GetCodeStructure(CodeKind::Wbs), nullptr);
    CreateCodeStructures();
    ASSERT_NE(GetCodeStructure(CodeKind::Wbs), nullptr);
    EXPECT_NE(GetCodeStructure(CodeKind::Wbs), GetCodeStructure(CodeKind::Obs));
    EXPECT_NE(GetCodeStructure(CodeKind::Obs), GetCodeStructure(CodeKind::Rbs));
    EXPECT_TRUE(GetCodeStructure(CodeKind::Rbs)->SameAs(CodeStructure()));
    DestroyCodeStructures();
    EXPECT_EQ(GetCodeStructure(CodeKind::Rbs), nullptr);
}

}  // namespace
