// The settings file: its text form read and written, the typed accessors and lists, values
// that read back as they were put, and writes that never leave a file half written.
#include "files/settings_file.h"
#include "platform/kernel/dos_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Gives each test a directory of its own. A changed SettingsFile writes itself when destroyed, so
// tests that put values name a path in that directory, while those that only parse from memory can
// use a name that is not opened.
class SettingsFileTest : public ::testing::Test {
protected:
    // Injected faults are set through free functions, not on a file object, so they would reach
    // the next test. Clearing them here also covers a test that an ASSERT ended early.
    void TearDown() override { win::ClearDosFaults(); }

    std::string Path(const std::string& name) const { return temp_ / name; }

    // The file read back from disk, positioned on a section.
    std::unique_ptr<SettingsFile> ReadBack(const std::string& name, const char* section)
    {
        // Uses EXPECT, as the ASSERT macros return without a value and cannot stand in a function
        // that returns one. A failed parse or a missing section is reported, and the caller still
        // gets a file to query. Call Flush on the writing file first, or the disk does not yet
        // hold its text.
        auto file = std::make_unique<SettingsFile>(Path(name).c_str());
        EXPECT_EQ(file->ParseText(), 0);
        EXPECT_TRUE(file->FindSection(section)) << section;
        return file;
    }

    // As a member it outlives the locals of the test body, so the directory still exists when a
    // SettingsFile there writes from its destructor.
    testsupport::TempDir temp_;
};

// The text mixes CR LF, a lone CR, a lone LF and LF CR, and its last line has no line end at all.
// "early=1" and "# dropped" stand before any section and go nowhere, which is why just two
// sections are counted.
TEST_F(SettingsFileTest, ATextFileIsReadWithItsSectionsKeysAndLineEnds)
{
    // Every line end the reader accepts, a comment, and keys before any section.
    temp_.Write("A.INI", "early=1\r\n# dropped\r\n[Gantt Chart]\rBar Height = 12\nLabel= \"two words\"\n\r"
                         "# a note\r\r[printer]\n\nMargin=100");
    SettingsFile file(Path("A.INI").c_str());
    ASSERT_EQ(file.ParseText(), 0);
    EXPECT_FALSE(file.IsDirty());
    ASSERT_EQ(file.Sections().size(), 2u);

    ASSERT_TRUE(file.FindSection("GANTT CHART"));
    int16_t height = 0;
    // "Bar Height" is stored as "BarHeight", and the lookup ignores case on top of that.
    EXPECT_TRUE(file.GetShortNamed("barheight", height)) << "blanks outside quotes are removed";
    EXPECT_EQ(height, 12);
    String label;
    EXPECT_TRUE(file.GetStringNamed("Label", label));
    EXPECT_STREQ(label.Text(), "two words");
    // A comment is held as a key whose name is the whole line, blanks included, with an empty
    // value, so FindKey needs the exact text.
    EXPECT_NE(file.FindKey("# a note"), nullptr) << "a comment is kept";

    ASSERT_TRUE(file.FindSection("Printer"));
    int32_t margin = 0;
    EXPECT_TRUE(file.GetLongNamed("MARGIN", margin));
    // "Margin=100" ends with the file instead of a line end, so this fails if the reader drops an
    // unfinished last line.
    EXPECT_EQ(margin, 100);
    EXPECT_FALSE(file.FindSection("early"));
}

// A section name met again replaces the earlier section as a whole and does not merge with it: [B]
// holds x and y, then [b] comes with z, and x is gone. A repeated key replaces its earlier value
// in the same way, leaving one entry.
TEST_F(SettingsFileTest, TheLaterSectionAndTheLaterKeyWin)
{
    SettingsFile file("unused");
    const std::string text = "[B]\nx=1\ny=2\n[a]\nk=old\nK=new\n[b]\nz=3\n";
    file.ParseBytes(text.data(), text.size());
    ASSERT_TRUE(file.FindSection("B"));
    EXPECT_EQ(file.FindKey("x"), nullptr) << "the first [B] was discarded";
    ASSERT_NE(file.FindKey("z"), nullptr);
    ASSERT_TRUE(file.FindSection("A"));
    ASSERT_NE(file.FindKey("k"), nullptr);
    EXPECT_EQ(*file.FindKey("k"), "new");
    EXPECT_EQ(file.CurrentSection()->keys.size(), 1u);
}

// A std::map keeps the spelling it first saw when a value is assigned to an equal key, so
// replacing the value alone would not pass here. The old entry has to give way to the new: "bar"
// becomes "BAR" through parsing, then "Bar" through PutShortNamed.
TEST_F(SettingsFileTest, ALaterSpellingOfANameIsTheOneKept)
{
    SettingsFile file(Path("P.INI").c_str());
    const std::string text = "[gantt]\nold=1\n[Gantt]\nbar=1\nzed=2\nBAR=3\n";
    file.ParseBytes(text.data(), text.size());
    ASSERT_EQ(file.Sections().size(), 1u);
    EXPECT_EQ(file.Sections().begin()->first, "Gantt");
    ASSERT_TRUE(file.FindSection("GANTT"));
    const auto& keys = file.CurrentSection()->keys;
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys.begin()->first, "BAR");
    EXPECT_EQ(keys.begin()->second, "3");
    // Shows the written form: a blank on both sides of the equals sign, CR LF after each line and
    // an empty line closing the section.
    EXPECT_EQ(file.Text(), "[Gantt]\r\nBAR = 3\r\nzed = 2\r\n\r\n");
    ASSERT_TRUE(file.PutShortNamed("Bar", 5));
    // Inserting in front of the first key checks that order is kept by name and not by time of
    // insertion.
    ASSERT_TRUE(file.PutShortNamed("ale", 6)) << "before every key there";
    EXPECT_EQ(file.Text(), "[Gantt]\r\nale = 6\r\nBar = 5\r\nzed = 2\r\n\r\n");
}

// Each line as the reader takes it, read from disk (in pieces) and from memory alike.
TEST_F(SettingsFileTest, LinesReadAsTheirCharactersSay)
{
    using namespace std::string_literals;
    // Longer than a whole line may be, so the reader has to cut it and pass over the rest without
    // taking that for another line.
    const std::string longValue(SettingsLimits::kLine + 100, 'v');
    // Blanks outside quotes go. The quotes round a name go too, but those in a value stay in the
    // stored text until a typed getter takes them off. NUL bytes are dropped; that line needs the
    // s suffix, as a plain literal would end at the first NUL. The two long names sit on either
    // side of the line limit: kLine - 2 letters and "=1" fill kLine exactly and keep the value,
    // while one letter more pushes the "1" out and leaves it empty. Both names are cut to kName.
    const struct {
        std::string line;
        std::string key;
        std::string value;
    } cases[] = {
        {"key = two words", "key", "twowords"},
        {"key = \"two  words\" and  more", "key", "\"two  words\"andmore"},
        {"\"a key\" = 1", "a key", "1"},
        {"k\0e\0y = va\0lue"s, "key", "value"},
        {"#  a note  ", "#  a note  ", ""},
        {"k = " + longValue, "k", longValue.substr(0, SettingsLimits::kValue)},
        {std::string(SettingsLimits::kLine - 2, 'x') + "=1", std::string(SettingsLimits::kName, 'x'), "1"},
        {std::string(SettingsLimits::kLine - 1, 'x') + "=1", std::string(SettingsLimits::kName, 'x'), ""},
        {"open = \"no end", "open", "\"no end"},
    };
    for (const auto& c : cases) {
        // The "next" line after each case shows whether the reader found the true end of the line
        // before it, above all after a cut line or an open quote.
        const std::string text = "[S]\r\n" + c.line + "\r\nnext=1\r\n";
        temp_.Write("C.INI", text);
        SettingsFile fromDisk(Path("C.INI").c_str());
        ASSERT_EQ(fromDisk.ParseText(), 0);
        SettingsFile fromMemory("unused");
        fromMemory.ParseBytes(text.data(), text.size());
        // ParseText and ParseBytes must give the same result, so both objects go through the same
        // checks.
        for (SettingsFile* file : {&fromDisk, &fromMemory}) {
            ASSERT_TRUE(file->FindSection("S")) << c.line;
            const std::string* value = file->FindKey(c.key.c_str());
            ASSERT_NE(value, nullptr) << c.line;
            EXPECT_EQ(*value, c.value) << c.line;
            EXPECT_NE(file->FindKey("next"), nullptr) << "the line after " << c.line;
        }
    }
}

TEST_F(SettingsFileTest, TypedGettersReadAValueAsFarAsANul)
{
    SettingsFile file(Path("V.INI").c_str());
    ASSERT_TRUE(file.FindOrAddSection("S"));
    // Puts a value with a NUL inside: four bytes, '1', '2', NUL, '4'. The literal is in two parts
    // because "\04" would be read as one octal escape, and the length is passed because the
    // constructor would otherwise stop at the NUL. The getters below must see "12", neither
    // refusing the value nor reading 124.
    ASSERT_TRUE(file.PutListNamed("n",
                                  {std::string("12\0"
                                               "4",
                                               4)},
                                  1));
    int16_t shortValue = 0;
    EXPECT_TRUE(file.GetShortNamed("n", shortValue));
    EXPECT_EQ(shortValue, 12);
    int32_t longValue = 0;
    EXPECT_TRUE(file.GetLongNamed("n", longValue));
    EXPECT_EQ(longValue, 12);
    double real = 0;
    EXPECT_TRUE(file.GetDoubleNamed("n", real));
    EXPECT_DOUBLE_EQ(real, 12.0);
}

// Names of every length, differing in their first eight bytes, after them or only in case.
TEST(SettingsNameOrder, NamesCompareWithoutRegardToCase)
{
    // Folding goes to upper case, and this decides the order against the bytes between 'Z' and
    // 'a'. "abcdefgh[" comes after "ABCDEFGHa" because 'a' folds to 0x41, below '[' at 0x5B;
    // folding to lower case would give 0x61 and turn the order round. A name that is the beginning
    // of another comes first.
    const struct {
        const char* a;
        const char* b;
        int order;  // -1: a before b, 0: the same name, 1: a after b
    } cases[] = {
        {"Bar Style 10", "bar style 10", 0},
        {"CalBarForQuarter00", "CALBARFORQUARTER01", -1},
        {"GridspacingYear", "gridspacingDay", 1},
        {"abcdefgh", "ABCDEFGHI", -1},
        {"abcdefgh[", "ABCDEFGHa", 1},
        {"a", "B", -1},
        {"", "a", -1},
        {"", "", 0},
        {"Zed", "able", 1},
        // Bytes beside the letters fold to nothing: '@' and '[' around A-Z, '`' and '{'
        // around a-z, and bytes with the top bit set (0xE1 and 0xC1 end in the bits of 'a').
        {"@", "a", -1},
        {"[", "z", 1},
        {"`", "A", 1},
        {"{", "Z", 1},
        {"\xE1", "\xC1", 1},
        {"\xE1", "a", 1},
        {"x\x7F", "X\x7f", 0},
        // Differences in the last byte of tails of each length, and in their first.
        {"Fld01", "FLD02", -1},
        {"Fld10", "fld09", 1},
        {"ab", "aC", -1},
        {"abc", "ABd", -1},
        {"abcdefg", "ABCDEFh", -1},
        {"xbcdefg", "Abcdefg", 1},
        {"abcdefgh1", "ABCDEFGH0", 1},
        {"abcdefghijklmno", "ABCDEFGHIJKLMNo", 0},
    };
    const SettingsNameLess less;
    for (const auto& c : cases) {
        // Both directions are checked because an ordered container takes two names as the same
        // when neither is less. SettingsNamesEqual must agree with that, or lookup and comparison
        // would differ.
        EXPECT_EQ(less(c.a, c.b), c.order < 0) << c.a << " / " << c.b;
        EXPECT_EQ(less(c.b, c.a), c.order > 0) << c.a << " / " << c.b;
        EXPECT_EQ(SettingsNamesEqual(c.a, c.b), c.order == 0) << c.a << " / " << c.b;
    }
}

// The order equals a byte-by-byte walk with A-Z and a-z alike, for names of every length up to
// twenty made of letters, the bytes beside them and bytes with the top bit set, differing at
// every position.
TEST(SettingsNameOrder, EqualsTheByteWalkForNamesOfEveryLength)
{
    // The plain reference that SettingsNameLess is measured against. Bytes are compared as
    // unsigned, since with a signed char 0xC1 would be negative and sort before the letters.
    const auto walk = [](const std::string& a, const std::string& b) {
        const auto fold = [](char c) {
            const unsigned char u = static_cast<unsigned char>(c);
            return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
        };
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
            if (fold(a[i]) != fold(b[i]))
                return fold(a[i]) < fold(b[i]);
        return a.size() < b.size();
    };
    const std::string alphabet = "aAzZ@[`{mM09 _\x7F\x80\xC1\xE1\xFA\xFF";
    const SettingsNameLess less;
    // A fixed seed gives the same names on every run, so a failure can be repeated.
    uint32_t state = 12345;
    // Unsigned arithmetic wraps by definition. The upper 16 bits are used because the low bits of
    // such a generator repeat after short periods.
    const auto next = [&state] { return state = state * 1103515245u + 12345u, state >> 16; };
    for (std::size_t length = 0; length <= 20; ++length) {
        for (int round = 0; round < 200; ++round) {
            std::string a(length, ' ');
            for (char& c : a)
                c = alphabet[next() % alphabet.size()];
            // b: a with one byte changed (or only its case), cut or grown.
            std::string b = a;
            // The byte drawn may equal the old one or differ only in case, so equal names are
            // tried as well. The check for empty avoids a remainder by zero at length 0.
            if (!b.empty())
                b[next() % b.size()] = alphabet[next() % alphabet.size()];
            // About one time in four b gets a length from 0 to length + 2: for length 5 that is 0
            // to 7, so it may be cut, kept or padded with 'q'.
            if (next() % 4 == 0)
                b.resize(next() % (length + 3), 'q');
            EXPECT_EQ(less(a, b), walk(a, b)) << length << ": " << a << " / " << b;
            EXPECT_EQ(less(b, a), walk(b, a)) << length << ": " << a << " / " << b;
        }
    }
}

// Order ignores case: "able" precedes "Zed", though 'Z' is the smaller byte. "Empty=" vanishes on
// writing as the note does, both having an empty value, yet the header of [Alpha] stays with no
// keys under it.
TEST_F(SettingsFileTest, WrittenFilesAreSortedWithoutRegardToCaseAndDropComments)
{
    SettingsFile file(Path("W.INI").c_str());
    const std::string text = "[zeta]\n# note\nb=2\n[Alpha]\nEmpty=\n";
    file.ParseBytes(text.data(), text.size());
    ASSERT_TRUE(file.FindOrAddSection("beta"));
    ASSERT_TRUE(file.PutShortNamed("Zed", -5));
    ASSERT_TRUE(file.PutStringNamed("key with blank", String("v")));
    ASSERT_TRUE(file.PutFlagNamed("able", true));
    EXPECT_TRUE(file.IsDirty());
    ASSERT_EQ(file.Flush(), 0);
    EXPECT_FALSE(file.IsDirty());
    EXPECT_EQ(temp_.Read("W.INI"), "[Alpha]\r\n\r\n"
                                   "[beta]\r\nable = TRUE\r\n\"key with blank\" = v\r\nZed = -5\r\n\r\n"
                                   "[zeta]\r\nb = 2\r\n\r\n");
    auto back = ReadBack("W.INI", "BETA");
    String value;
    EXPECT_TRUE(back->GetStringNamed("key with blank", value)) << "found under its name without quotes";
    EXPECT_STREQ(value.Text(), "v");
}

// Each value has something the reader would otherwise remove or misread, such as blanks or a
// leading '#'. Quotes that belong to the value must be told apart from a pair put round it for
// writing: the text of two quotes has to come back as two characters, not as empty.
TEST_F(SettingsFileTest, StringValuesReadBackAsTheyWerePut)
{
    const char* values[] = {
        "two words",
        "  leading blanks",
        "trailing blanks  ",
        "#not a comment",
        "\"quoted",
        "at the end\"",
        "\"\"",
        "tab\tinside",
        "a,b;c=d",
        "x",
    };
    SettingsFile file(Path("S.INI").c_str());
    EXPECT_TRUE(file.FindOrAddSection("Values"));
    for (std::size_t i = 0; i < std::size(values); ++i)
        ASSERT_TRUE(file.PutStringNamed(("k" + std::to_string(i)).c_str(), String(values[i])));
    ASSERT_EQ(file.Flush(), 0);
    auto back = ReadBack("S.INI", "Values");
    for (std::size_t i = 0; i < std::size(values); ++i) {
        String value;
        EXPECT_TRUE(back->GetStringNamed(("k" + std::to_string(i)).c_str(), value)) << values[i];
        EXPECT_STREQ(value.Text(), values[i]);
    }
}

// Each CR and each LF is replaced by a blank, so "first" is followed by two. Written as they are,
// the breaks would make "[Other]" a section header on reading and move "key=x" into it.
TEST_F(SettingsFileTest, ALineBreakInAValueCannotStartALineOfItsOwn)
{
    SettingsFile file(Path("B.INI").c_str());
    EXPECT_TRUE(file.FindOrAddSection("Values"));
    ASSERT_TRUE(file.PutStringNamed("Name", String("first\r\n[Other]\r\nkey=x")));
    ASSERT_EQ(file.Flush(), 0);
    SettingsFile back(Path("B.INI").c_str());
    ASSERT_EQ(back.ParseText(), 0);
    EXPECT_EQ(back.Sections().size(), 1u);
    ASSERT_TRUE(back.FindSection("Values"));
    String value;
    ASSERT_TRUE(back.GetStringNamed("Name", value));
    EXPECT_STREQ(value.Text(), "first  [Other]  key=x");
}

TEST_F(SettingsFileTest, ValuesAtTheWriteLimitsReadBackWhole)
{
    // Without blanks this value needs no quotes and may use the full limit.
    const std::string longest(SettingsLimits::kStringValue, 'v');
    // Two characters over the limit, and its blank calls for quotes. The quotes take two of the
    // kStringValue places, which leaves kStringValue - 2 for the text.
    const std::string blanked = "a " + std::string(SettingsLimits::kStringValue, 'w');
    // Each item has a blank and is quoted. In full the list would take 10 x 8 + 50 x 9 characters
    // and 59 commas, 589 in all, which must exceed kListValue for the cut to happen.
    std::vector<std::string> items;
    for (int i = 0; i < 60; ++i)
        items.push_back("item " + std::to_string(i));
    SettingsFile file(Path("L.INI").c_str());
    EXPECT_TRUE(file.FindOrAddSection("Limits"));
    ASSERT_TRUE(file.PutStringNamed("Long", String(longest.c_str())));
    ASSERT_TRUE(file.PutStringNamed("Blanked", String(blanked.c_str())));
    ASSERT_TRUE(file.PutListNamed("List", items, int16_t(items.size())));
    // The stored text is compared, not the split items, since the cut may fall inside an item.
    const std::string putList = *file.FindKey("List");
    ASSERT_EQ(putList.size(), SettingsLimits::kListValue) << "the list was cut at the write limit";
    ASSERT_EQ(file.Flush(), 0);

    auto back = ReadBack("L.INI", "Limits");
    String value;
    ASSERT_TRUE(back->GetStringNamed("Long", value));
    EXPECT_EQ(std::string(value.Text()), longest);
    ASSERT_TRUE(back->GetStringNamed("Blanked", value));
    EXPECT_EQ(std::string(value.Text()), blanked.substr(0, SettingsLimits::kStringValue - 2))
        << "quotes count in the limit";
    ASSERT_NE(back->FindKey("List"), nullptr);
    EXPECT_EQ(*back->FindKey("List"), putList);
}

// The file is written directly, as a putter would apply its own limits to the value first.
TEST_F(SettingsFileTest, LongerLinesOfOldFilesStillRead)
{
    const std::string value(2000, 'q');
    temp_.Write("O.INI", "[Old]\nlong=" + value + "\nnext=1\n");
    auto back = ReadBack("O.INI", "Old");
    ASSERT_NE(back->FindKey("long"), nullptr);
    EXPECT_EQ(*back->FindKey("long"), value.substr(0, SettingsLimits::kValue));
    int16_t next = 0;
    EXPECT_TRUE(back->GetShortNamed("next", next)) << "the line after a long one reads";
    EXPECT_EQ(next, 1);
}

TEST_F(SettingsFileTest, AFileLargerThanOneReadChunkIsReadWhole)
{
    std::string text = "[Big]\n";
    int count = 0;
    // Key and value carry related numbers, so a line lost, doubled or joined wrongly where two
    // reads meet shows up in the count or in a value.
    while (text.size() < 70000) {
        text += "key" + std::to_string(count) + " = value number " + std::to_string(count + 1) + "\r\n";
        ++count;
    }
    temp_.Write("BIG.INI", text);
    auto back = ReadBack("BIG.INI", "Big");
    EXPECT_EQ(back->CurrentSection()->keys.size(), std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const std::string* value = back->FindKey(("key" + std::to_string(i)).c_str());
        ASSERT_NE(value, nullptr) << i;
        // The blanks in "value number 1" are gone, since the file has no quotes round it.
        EXPECT_EQ(*value, "valuenumber" + std::to_string(i + 1));
    }
}

// A getter returns false and leaves its output alone when the text does not fit the type. 40000 is
// above the int16_t maximum of 32767, while -32768 is just inside. A flag is "true" or "false" in
// any case tried here; "yes" is refused as a value.
TEST_F(SettingsFileTest, TypedGettersRefuseTextsThatAreNotTheirType)
{
    SettingsFile file("unused");
    const std::string text = "[T]\nbig=40000\nneg=-32768\nlong=-2147483648\nword=abc\nreal=2.50\n"
                             "yes=true\nno=False\nmaybe=yes\n";
    file.ParseBytes(text.data(), text.size());
    ASSERT_TRUE(file.FindSection("t"));
    int16_t shortValue = 7;
    EXPECT_FALSE(file.GetShortNamed("big", shortValue));
    EXPECT_EQ(shortValue, 7) << "left alone";
    EXPECT_FALSE(file.GetShortNamed("word", shortValue));
    EXPECT_FALSE(file.GetShortNamed("absent", shortValue));
    EXPECT_TRUE(file.GetShortNamed("neg", shortValue));
    EXPECT_EQ(shortValue, -32768);
    int32_t longValue = 0;
    EXPECT_TRUE(file.GetLongNamed("long", longValue));
    EXPECT_EQ(longValue, INT32_MIN);
    double real = 0;
    EXPECT_TRUE(file.GetDoubleNamed("real", real));
    EXPECT_DOUBLE_EQ(real, 2.5);
    real = 9;
    EXPECT_FALSE(file.GetDoubleNamed("word", real));
    EXPECT_EQ(real, 9);
    bool flag = false;
    EXPECT_TRUE(file.GetFlagNamed("yes", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(file.GetFlagNamed("no", flag));
    EXPECT_FALSE(flag);
    // Set to true first, so that a refused read that cleared the flag would be noticed.
    flag = true;
    EXPECT_FALSE(file.GetFlagNamed("maybe", flag));
    EXPECT_TRUE(flag);

    // A failed search also drops the current section. If [T] stayed current, "neg" would still be
    // found by the next call.
    EXPECT_FALSE(file.FindSection("none"));
    EXPECT_FALSE(file.GetShortNamed("neg", shortValue)) << "no current section";
    EXPECT_FALSE(file.PutShortNamed("neg", 1)) << "a putter needs a current section";
}

TEST_F(SettingsFileTest, NumbersPutReadBack)
{
    SettingsFile file(Path("N.INI").c_str());
    EXPECT_TRUE(file.FindOrAddSection("N"));
    EXPECT_TRUE(file.PutShortNamed("s", -123));
    EXPECT_TRUE(file.PutLongNamed("l", 2000000000));
    // With two decimals 1.005 may be written as 1.00 or 1.01, and with one decimal -0.25 may
    // become -0.2 or -0.3. The tolerances below accept either rounding.
    EXPECT_TRUE(file.PutDoubleNamed("d", 1.005, 2));
    EXPECT_TRUE(file.PutDoubleNamed("e", -0.25, 1));
    ASSERT_EQ(file.Flush(), 0);
    auto back = ReadBack("N.INI", "N");
    int16_t s = 0;
    int32_t l = 0;
    double d = 0;
    EXPECT_TRUE(back->GetShortNamed("s", s));
    EXPECT_EQ(s, -123);
    EXPECT_TRUE(back->GetLongNamed("l", l));
    EXPECT_EQ(l, 2000000000);
    EXPECT_TRUE(back->GetDoubleNamed("d", d));
    EXPECT_NEAR(d, 1.0, 0.011);
    EXPECT_TRUE(back->GetDoubleNamed("e", d));
    EXPECT_NEAR(d, -0.25, 0.051);
}

TEST_F(SettingsFileTest, ListsSplitOnCommasOutsideQuotes)
{
    // The count passed to GetListNamed is the most items wanted on the way in and the number found
    // on the way out. A comma at the end adds no empty item, but one at the start does. A limit of
    // 0 still succeeds, with no items.
    const struct {
        const char* value;
        int16_t wanted;
        std::vector<std::string> items;
    } cases[] = {
        {"a,b,", 10, {"a", "b"}},          {",b", 10, {"", "b"}},      {"", 10, {}},
        {"\"x, y\",z", 10, {"x, y", "z"}}, {"a,b,c,d", 2, {"a", "b"}}, {"one", 0, {}},
    };
    for (const auto& c : cases) {
        SettingsFile file("unused");
        const std::string text = std::string("[L]\nk=") + c.value + "\n";
        file.ParseBytes(text.data(), text.size());
        ASSERT_TRUE(file.FindSection("L"));
        // Filled beforehand to show that the getter replaces the contents and does not append to
        // them.
        std::vector<std::string> items{"stale"};
        int16_t count = c.wanted;
        ASSERT_TRUE(file.GetListNamed("k", items, count)) << c.value;
        EXPECT_EQ(items, c.items) << c.value;
        EXPECT_EQ(count, int16_t(c.items.size())) << c.value;
    }
    SettingsFile file(Path("LIST.INI").c_str());
    EXPECT_TRUE(file.FindOrAddSection("L"));
    // An item holding a comma is quoted, or it would come back as two.
    const std::vector<std::string> items = {"Task Name", "Start", "Res ID", "Pred#,Relation"};
    ASSERT_TRUE(file.PutListNamed("cols", items, 4));
    // Quotes go only round items that need them: "Start" stays bare, while a blank or a comma
    // calls for a pair.
    EXPECT_EQ(*file.FindKey("cols"), "\"Task Name\",Start,\"Res ID\",\"Pred#,Relation\"");
    ASSERT_EQ(file.Flush(), 0);
    auto back = ReadBack("LIST.INI", "L");
    std::vector<std::string> read;
    int16_t count = 10;
    ASSERT_TRUE(back->GetListNamed("cols", read, count));
    EXPECT_EQ(read, items);
}

// A double quote inside an item would upset the pairing of quotes, and the commas after it would
// no longer split correctly. PutListNamed turns it into a single quote, so unlike a value put by
// PutStringNamed this item does not come back exactly as given.
TEST_F(SettingsFileTest, AListItemHoldingADoubleQuoteLeavesTheItemsAfterItWhole)
{
    SettingsFile file(Path("QUOTE.INI").c_str());
    EXPECT_TRUE(file.FindOrAddSection("L"));
    const std::vector<std::string> items = {"Pred#", "Name of the \"first\" task", "185", "FALSE", "0"};
    ASSERT_TRUE(file.PutListNamed("C01", items, 5));
    ASSERT_EQ(file.Flush(), 0);
    auto back = ReadBack("QUOTE.INI", "L");
    std::vector<std::string> read;
    int16_t count = 10;
    ASSERT_TRUE(back->GetListNamed("C01", read, count));
    EXPECT_EQ(read, (std::vector<std::string>{"Pred#", "Name of the 'first' task", "185", "FALSE", "0"}));
}

// Flush reports an error, the file stays dirty so that a later flush can try again, the old
// contents remain and no scratch file is left behind.
TEST_F(SettingsFileTest, AFailingWriteLeavesTheOldFileWhole)
{
    const std::string old = "[Old]\r\nkeep = 1\r\n\r\n";
    temp_.Write("F.INI", old);
    // The lambdas capture nothing, so they convert to plain function pointers. The value put below
    // is 300 characters long, so the text is well past the 10 byte limit.
    const struct {
        const char* what;
        void (*inject)();
    } faults[] = {
        {"a full disk at once", [] { win::InjectDosWriteLimit(0); }},
        {"a full disk after 10 bytes", [] { win::InjectDosWriteLimit(10); }},
        {"a write error", [] { win::InjectDosFault(win::DosFault::Write, 29); }},
        {"the flush to disk", [] { win::InjectDosFault(win::DosFault::Commit, 29); }},
        {"the rename over the old file", [] { win::InjectDosFault(win::DosFault::Replace, 5); }},
    };
    for (const auto& fault : faults) {
        // The old file is not parsed, so a flush that succeeded would leave [New] in place of
        // [Old], and the comparison would show it.
        SettingsFile file(Path("F.INI").c_str());
        EXPECT_TRUE(file.FindOrAddSection("New"));
        EXPECT_TRUE(file.PutStringNamed("value", String(std::string(300, 'n').c_str())));
        fault.inject();
        EXPECT_NE(file.Flush(), 0) << fault.what;
        // Faults are cleared before the directory is looked at, so that they do not touch the
        // checks themselves.
        win::ClearDosFaults();
        EXPECT_TRUE(file.IsDirty()) << fault.what;
        EXPECT_EQ(temp_.Read("F.INI"), old) << fault.what;
        EXPECT_EQ(temp_.ScratchFiles(), 0) << fault.what;
        // Destruction flushes once more; let that one fail too.
        win::InjectDosWriteLimit(0);
    }
    // The write limit set for the last destructor is still in force here.
    win::ClearDosFaults();
    EXPECT_EQ(temp_.Read("F.INI"), old);
}

TEST_F(SettingsFileTest, DestructionWritesAFileThatWasChanged)
{
    {
        // The inner block ends the object's life, and so makes its destructor write before the
        // file is read back.
        SettingsFile file(Path("D.INI").c_str());
        EXPECT_TRUE(file.FindOrAddSection("S"));
        EXPECT_TRUE(file.PutFlagNamed("on", false));
    }
    auto back = ReadBack("D.INI", "S");
    bool on = true;
    EXPECT_TRUE(back->GetFlagNamed("on", on));
    EXPECT_FALSE(on);
    {
        SettingsFile untouched(Path("D.INI").c_str());
        ASSERT_EQ(untouched.ParseText(), 0);
        // The file changes on disk while the object is alive. A destructor that wrote without
        // having changes would put the old text back over this.
        temp_.Write("D.INI", "changed by another");
    }
    EXPECT_EQ(temp_.Read("D.INI"), "changed by another") << "a file only read is not written";
}

// Reading stops at the error, but the lines completed before it are kept. The text is 52784 bytes,
// enough that the fault can strike after some of it has been taken in.
TEST_F(SettingsFileTest, AReadErrorKeepsTheWholeLinesBeforeIt)
{
    std::string text = "[S]\n";
    for (int i = 0; i < 5000; ++i)
        text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    temp_.Write("R.INI", text);
    SettingsFile file(Path("R.INI").c_str());
    win::InjectDosFault(win::DosFault::Read, 30, 1);
    EXPECT_EQ(file.ParseText(), 1);
    win::ClearDosFaults();
    ASSERT_TRUE(file.FindSection("S"));
    // How many lines survive depends on the size of the pieces read, so only the bounds are
    // checked: some, but not all.
    const std::size_t kept = file.CurrentSection()->keys.size();
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, 5000u);
    // Each value repeats the number in its key. A line cut at the error, such as "k1234=12", would
    // be counted in kept and then fail the comparison.
    for (std::size_t i = 0; i < kept; ++i) {
        const std::string* value = file.FindKey(("k" + std::to_string(i)).c_str());
        ASSERT_NE(value, nullptr) << i;
        EXPECT_EQ(*value, std::to_string(i)) << "no line was kept cut";
    }
    SettingsFile missing(Path("NONE.INI").c_str());
    EXPECT_NE(missing.ParseText(), 0);
}

}  // namespace
