/*
 * Pins how String behaves at its edges: who owns the buffer, how large it becomes, and what
 * survives when a text does not fit or memory runs out. Capacity counts the terminating NUL while
 * Length does not, so most expected capacities are a length plus one. An owned buffer may be
 * replaced by a larger one; a borrowed one belongs to the caller, so texts are cut to it or the
 * change is dropped. The later tests cover editing, searching and the free text helpers. The tests
 * are independent of each other, except that one lowers the shared general heap's limit and must
 * put it back.
 */
#include "core/private_heaps.h"
#include "core/string.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

// Builds the result from Length rather than from the NUL, so a stray NUL inside the text or a
// stale length makes a comparison fail instead of being hidden.
std::string Of(const String& s) { return std::string(s.Text(), std::size_t(s.Length())); }

TEST(StringConstruction, OwnedBorrowedAndCopied)
{
    // The number is a maximum of characters, not bytes: 10 characters and the NUL give a capacity
    // of 11.
    String empty(10);
    EXPECT_TRUE(empty.Owns());
    EXPECT_EQ(empty.Capacity(), 11);
    EXPECT_EQ(empty.Length(), 0);

    // A maximum of -1 means no buffer at all, yet Text still has to return a readable empty text
    // and not null.
    String none(-1);
    EXPECT_FALSE(none.HasBuffer());
    EXPECT_EQ(none.Capacity(), 0);
    EXPECT_STREQ(none.Text(), "");

    char local[6] = "junk";
    // The caller promises one byte more than the maximum it passes: 5 characters need the 6 bytes
    // of local.
    String borrowed(5, local);
    EXPECT_FALSE(borrowed.Owns());
    EXPECT_EQ(borrowed.Capacity(), 6);
    EXPECT_EQ(local[0], '\0') << "a borrowed buffer starts out empty";

    String copy("abc");
    EXPECT_EQ(copy.Capacity(), 4);
    String roomy("abc", 20);
    EXPECT_EQ(roomy.Capacity(), 21);
    // The minimum only ever adds room. Six letters with a minimum of 2 still get 6 + 1 = 7 bytes.
    String shortMinimum("abcdef", 2);
    EXPECT_EQ(shortMinimum.Capacity(), 7);

    String same(roomy);
    EXPECT_EQ(same.Capacity(), 21) << "a copy keeps the source's capacity";
    EXPECT_NE(same.Text(), roomy.Text());
    EXPECT_EQ(Of(same), "abc");

    // The cast selects the text constructor, which has to accept null as an empty text.
    String fromNull(static_cast<const char*>(nullptr));
    EXPECT_EQ(fromNull.Length(), 0);
}

TEST(StringConstruction, ResourceTextsAndMissingOnes)
{
    // For resource texts the second argument is a size in bytes including the NUL, unlike the
    // character maximum of the other constructors.
    String word(ResID(kTrueTextId), kBoolTextMaximum);
    EXPECT_EQ(Of(word), "TRUE");
    String cut(ResID(kFalseTextId), 3);
    EXPECT_EQ(Of(cut), "FA") << "a buffer of maximum bytes holds maximum - 1 characters";
    // Ownership and having a buffer are separate questions: after a failed lookup the String owns,
    // but holds nothing.
    String missing(ResID(65000), 45);
    EXPECT_FALSE(missing.HasBuffer());
    EXPECT_TRUE(missing.Owns());

    ResourceString view(kFalseTextId, kBoolTextMaximum);
    EXPECT_EQ(Of(view), "FALSE");
    EXPECT_FALSE(view.Owns());
    EXPECT_EQ(view.Capacity(), 6);
}

TEST(StringConstruction, MovingABorrowedStringCopiesIt)
{
    // Handing over this stack array would tie the moved String to storage it does not control, so
    // a move has to copy here.
    char local[8];
    String borrowed(7, local);
    borrowed = "abc";
    String moved(std::move(borrowed));
    EXPECT_TRUE(moved.Owns());
    EXPECT_NE(moved.Text(), local);
    EXPECT_EQ(Of(moved), "abc");

    String owned("xyz");
    // The address is kept before the move, so that the check needs nothing from the moved-from
    // String.
    const char* buffer = owned.Text();
    String taken(std::move(owned));
    EXPECT_EQ(taken.Text(), buffer);
}

TEST(StringConstruction, TakingATextHandsOverOwnedBuffersAndCopiesIntoBorrowedOnes)
{
    // Two owned Strings: the buffer changes hands, no copy is made.
    String target("old text");
    String source("a text read");
    const char* sourceBuffer = source.Text();
    target.TakeText(source);
    EXPECT_STREQ(target.Text(), "a text read");
    EXPECT_EQ(target.Text(), sourceBuffer);
    EXPECT_EQ(target.Length(), 11);
    // A borrowed target keeps its buffer and takes what fits.
    char buffer[6];
    // Six bytes hold five characters and the NUL, which is why the longer text ends at "longe".
    String borrowed(5, buffer);
    String longer("longer than five");
    borrowed.TakeText(longer);
    EXPECT_EQ(borrowed.Text(), buffer);
    EXPECT_STREQ(borrowed.Text(), "longe");
    EXPECT_STREQ(longer.Text(), "longer than five") << "a copied source keeps its text";
    // A borrowed source is copied into the owned target.
    char shortBuffer[8];
    String borrowedSource(7, shortBuffer);
    borrowedSource = "short";
    String owned;
    owned.TakeText(borrowedSource);
    EXPECT_STREQ(owned.Text(), "short");
    EXPECT_NE(owned.Text(), shortBuffer);
    // Giving up the old buffer before looking at the source would destroy the text here, as both
    // are the same String.
    owned.TakeText(owned);
    EXPECT_STREQ(owned.Text(), "short") << "taking its own text changes nothing";
}

TEST(StringTakeText, AnEmptyTextWithoutABufferEmptiesTheTarget)
{
    // An empty target stays without a buffer; one with a text is emptied.
    String none(-1);
    String emptyNone(-1);
    none.TakeText(emptyNone);
    EXPECT_FALSE(none.HasBuffer());
    EXPECT_STREQ(none.Text(), "");

    // A source without a buffer still counts as an empty text; skipping it would leave the old
    // name standing.
    String named("old name");
    String emptyToo(-1);
    named.TakeText(emptyToo);
    EXPECT_STREQ(named.Text(), "");
    EXPECT_EQ(named.Length(), 0);
}

TEST(StringCapacity, BorrowedBufferKeepsWhatFits)
{
    char local[11];
    String s(10, local);
    s = "abcdefghijklmnopqrst";
    EXPECT_EQ(Of(s), "abcdefghij");
    EXPECT_EQ(s.Length(), 10);
    // With 10 of 10 characters used, a single character, an insertion at the front and one in the
    // middle are each dropped whole; none pushes the tail out.
    s += 'x';
    EXPECT_EQ(Of(s), "abcdefghij") << "one more character does not fit";
    s.InsertChar(0, 'x');
    EXPECT_EQ(Of(s), "abcdefghij");
    s.Insert(3, String("zz"));
    EXPECT_EQ(Of(s), "abcdefghij");
    // SetLength refuses a length that does not fit and keeps the old one, where an assignment
    // would cut.
    EXPECT_FALSE(s.SetLength(12));
    EXPECT_EQ(s.Length(), 10);
    EXPECT_EQ(s.Text(), local) << "the caller's buffer is never replaced";

    s = "abc";
    // Three characters are in place, so 7 of the 10 appended ones fit: "defghij" goes in and "klm"
    // is lost.
    s += String("defghijklm");
    EXPECT_EQ(Of(s), "abcdefghij") << "an append fills the buffer and drops the rest";
}

TEST(StringCapacity, OwnedBufferGrowsToExactlyTheSizeNeeded)
{
    // Growth leaves no spare room: 6 letters take 7 bytes, 8 take 9, and each further character
    // asks for one byte more. Callers that append in a loop should reserve room first.
    String s(2);
    s = "abcdef";
    EXPECT_EQ(s.Capacity(), 7);
    s += String("gh");
    EXPECT_EQ(s.Capacity(), 9);
    s += 'i';
    EXPECT_EQ(s.Capacity(), 10);
    s.InsertChar(0, '_');
    EXPECT_EQ(s.Capacity(), 11);
    EXPECT_EQ(Of(s), "_abcdefghi");
}

TEST(StringCapacity, OwnedStringThatCannotGetMemoryKeepsItsText)
{
    String s("abc");
    // Built before the limit drops, so that the append itself is what fails and not the making of
    // its argument.
    const String extra("def");
    WindowsFS& heap = GeneralHeap();
    const std::size_t oldLimit = heap.ByteLimit();
    // A limit equal to the bytes in use leaves no room for a larger buffer.
    heap.SetByteLimit(heap.BytesInUse());
    s += extra;
    s += 'x';
    const bool grew = s.SetLength(40);
    // The general heap is shared by the whole program, so the limit goes back before the checks,
    // which may allocate themselves.
    heap.SetByteLimit(oldLimit);
    EXPECT_FALSE(grew);
    EXPECT_EQ(Of(s), "abc");
    EXPECT_EQ(s.Capacity(), 4);
}

TEST(StringCapacity, TextsStopAtTheLongestLength)
{
    String s;
    EXPECT_TRUE(s.SetLength(kMaxTextLength));
    EXPECT_EQ(s.Length(), kMaxTextLength);
    s += 'x';
    EXPECT_EQ(s.Length(), kMaxTextLength);
    String t("abc");
    // The sum is 3 characters over the longest text. Unlike the borrowed case, nothing is
    // appended, since the 4-byte buffer has no free place to fill.
    t += s;
    EXPECT_EQ(t.Length(), 3) << "a sum beyond the longest text cannot grow, and the owned buffer is full";
    EXPECT_FALSE(t.SetLength(int(kMaxTextLength) + 1));
}

// A text copied to work on holds the whole text in its room or on the heap alike: the parsers
// that read typed values through it would otherwise read a cut text.
TEST(StringInRoom, HoldsTheWholeTextInRoomOrBeyondIt)
{
    // The room size counts characters without the NUL: 8 digits stay inside, the ninth moves the
    // text to the heap. The 301-character case ends in a different character, so a cut tail would
    // show.
    struct Case {
        std::string text;
        bool inRoom;
    };
    for (const Case& c : {Case{"", true}, Case{"12.5d", true}, Case{"12345678", true}, Case{"123456789", false},
                          Case{std::string(300, 'x') + "5", false}}) {
        SCOPED_TRACE(c.text.size());
        const StringInRoom<8> copy(c.text.c_str(), c.text.size());
        EXPECT_EQ(Of(copy.Text()), c.text);
        // A text in the room is a String borrowing that room, so Owns tells whether the heap was
        // used.
        EXPECT_EQ(copy.Text().Owns(), !c.inRoom);
        const String source(c.text.c_str());
        const StringInRoom<8> ofString(source);
        EXPECT_EQ(Of(ofString.Text()), c.text);
    }
}

TEST(StringInRoom, TakesTheFirstCharactersAskedForAndCanBeWorkedOn)
{
    StringInRoom<8> prefix("25h/d", 2);
    EXPECT_EQ(Of(prefix.Text()), "25");
    const std::string longer = std::string(20, '7') + "h";
    // The count decides where the text goes, not the source's length: 20 characters exceed the
    // room of 8, and the final h stays out.
    StringInRoom<8> beyond(longer.c_str(), 20);
    EXPECT_EQ(Of(beyond.Text()), std::string(20, '7'));
    // Worked on as any String: a letter taken out of the room's copy leaves the source alone.
    char source[] = "8h/d";
    StringInRoom<8> copy(source, std::strlen(source));
    copy.Text().Delete(1, 1);
    EXPECT_EQ(Of(copy.Text()), "8/d");
    EXPECT_STREQ(source, "8h/d");
}

TEST(StringText, AssignAppendAndConcatenate)
{
    String a("abc");
    const String& self = a;  // assigning a string to itself keeps it
    a = self;
    EXPECT_EQ(Of(a), "abc");
    // Source and target share one buffer that must grow from 4 to 7 bytes, so the old text has to
    // outlive the growth.
    a += a;
    EXPECT_EQ(Of(a), "abcabc");
    // The source points into the String's own buffer, so the assignment must neither release nor
    // overwrite it before it is read.
    a = a.Text() + 3;
    EXPECT_EQ(Of(a), "abc");
    String b = a + String("de");
    EXPECT_EQ(Of(b), "abcde");
    EXPECT_TRUE(b.Owns());
    String c = a + '!';
    EXPECT_EQ(Of(c), "abc!");
    EXPECT_EQ(Of(a), "abc");
    a += "xy";
    EXPECT_EQ(Of(a), "abcxy");
    a.Clear();
    EXPECT_EQ(a.Length(), 0);
    EXPECT_GT(a.Capacity(), 0) << "Clear keeps the buffer";
}

TEST(StringText, InsertDeleteAndSubString)
{
    String s("held");
    s.Insert(99, String("!"));
    EXPECT_EQ(Of(s), "held!") << "the position is cut to the length";
    s.Insert(1, String("XY"));
    EXPECT_EQ(Of(s), "hXYeld!");
    s.Insert(0, s);
    EXPECT_EQ(Of(s), "hXYeld!hXYeld!");
    s.Insert(2, String(""));
    EXPECT_EQ(Of(s), "hXYeld!hXYeld!");

    s = "abcdef";
    // InsertChar pulls a negative position up to 0, whereas SubString below refuses one.
    s.InsertChar(-3, '<');
    EXPECT_EQ(Of(s), "<abcdef");
    s.Delete(1, 2);
    EXPECT_EQ(Of(s), "<cdef");
    // The length is 5 here: 3 + 3 goes past it and deletes nothing, while 3 + 2 just reaches the
    // end and is carried out.
    s.Delete(3, 3);
    EXPECT_EQ(Of(s), "<cdef") << "nothing when pos + count exceeds the length";
    s.Delete(3, 2);
    EXPECT_EQ(Of(s), "<cd");

    String t("abcdef");
    // Filled beforehand to tell a refused call, which leaves the target alone, from one that
    // yields an empty text.
    String out("unchanged");
    t.SubString(4, 3, out);
    EXPECT_EQ(Of(out), "unchanged");
    t.SubString(-1, 2, out);
    EXPECT_EQ(Of(out), "unchanged");
    t.SubString(2, 3, out);
    EXPECT_EQ(Of(out), "cde");
    // Position 6 with count 0 lies exactly at the end, so it is valid and empties the target.
    t.SubString(6, 0, out);
    EXPECT_EQ(Of(out), "");
}

TEST(StringText, SetLengthCutsTakesOverAndBlanksNuls)
{
    String s("abcdef");
    EXPECT_TRUE(s.SetLength(3));
    EXPECT_EQ(Of(s), "abc");
    // Writing through Buffer does not update the length; SetLength(-1) afterwards counts up to the
    // NUL and takes over "xy".
    std::strcpy(s.Buffer(), "xy");
    EXPECT_TRUE(s.SetLength(-1));
    EXPECT_EQ(Of(s), "xy");
    // Growing from 2 to 5 brings the old terminator inside the text. Left as a NUL it would make
    // strlen stop at 2 while Length says 5.
    EXPECT_TRUE(s.SetLength(5));
    EXPECT_EQ(s.Length(), 5);
    EXPECT_EQ(std::strlen(s.Text()), 5u) << "every NUL inside the new length became a blank";
    EXPECT_EQ(std::string(s.Text(), 3), "xy ");

    String none(-1);
    EXPECT_TRUE(none.SetLength(-1));
    EXPECT_EQ(none.Length(), 0);
}

TEST(StringText, FindAndFindChar)
{
    String s("abcabc");
    EXPECT_EQ(s.Find(String("bc")), 1);
    EXPECT_EQ(s.Find(String("bc"), 2), 4);
    // From position 5 only "c" is left, so no match may run past the end.
    EXPECT_EQ(s.Find(String("bc"), 5), -1);
    EXPECT_EQ(s.Find(String("abcabcd")), -1);
    EXPECT_EQ(s.FindChar('c'), 2);
    EXPECT_EQ(s.FindChar('c', 3), 5);
    EXPECT_EQ(s.FindChar('a', 6), -1);
    EXPECT_EQ(s.FindChar('z'), -1);
}

TEST(StringText, TrimQuoteUnquoteUpper)
{
    String s(" \t ab c \t");
    // TrimRight returns the new length: 9 characters lose the blank and tab at the end.
    EXPECT_EQ(s.TrimRight(), 7);
    s.Trim();
    EXPECT_EQ(Of(s), "ab c");

    // Quote adds only the quotes that are absent. An empty text ends as a single quote, because
    // the one just added already serves as the closing one.
    struct Case {
        const char* text;
        const char* quoted;
    } cases[] = {{"", "\""}, {"\"", "\""}, {"a", "\"a\""}, {"\"a", "\"a\""}, {"a\"", "\"a\""}, {"\"a\"", "\"a\""}};
    for (const Case& c : cases) {
        String q(c.text);
        q.Quote();
        EXPECT_EQ(Of(q), c.quoted) << c.text;
    }
    String q("\"");
    q.Unquote();
    EXPECT_EQ(Of(q), "");
    String r("\"abc\"");
    r.Unquote();
    EXPECT_EQ(Of(r), "abc");

    // The brace directly follows z in ASCII, so it catches a range check that reaches one too far.
    String u("abz\xE9{");
    u.ToUpper();
    EXPECT_EQ(Of(u), "ABZ\xE9{") << "only a-z are mapped";
}

TEST(StringText, CopyToAndBlankTests)
{
    String s("abc");
    char dest[8] = "zzzzzzz";
    s.CopyTo(dest);
    EXPECT_STREQ(dest, "abc");
    s.CopyTo(nullptr);
    // Without a buffer CopyTo leaves the destination as it was and does not empty it, so callers
    // must set it beforehand.
    String none(-1);
    none.CopyTo(dest);
    EXPECT_STREQ(dest, "abc");

    EXPECT_TRUE(none.IsBlank());
    EXPECT_TRUE(String("").IsBlank());
    EXPECT_TRUE(String(" \t").IsBlank());
    EXPECT_FALSE(String(" x").IsBlank());
}

TEST(StringText, MatchWildcard)
{
    // The pattern has to cover the whole text and respects case: "Task" fails for want of the
    // rest, and the question mark stands for one character.
    struct Case {
        const char* pattern;
        bool matches;
    } cases[] = {{"Task*", true},    {"Ta?k 1", true},  {"Task 1", true},  {"*", true}, {"Task", false},
                 {"Task 12", false}, {"task 1", false}, {"T?sk 2", false}, {"", false}};
    const String text("Task 1");
    for (const Case& c : cases)
        EXPECT_EQ(text.MatchWildcard(String(c.pattern)), c.matches) << c.pattern;
    EXPECT_TRUE(String("").MatchWildcard(String("")));
}

TEST(TextHelpers, ComparisonsAndCharacterClasses)
{
    EXPECT_LT(CompareCase("abc", "abd"), 0);
    EXPECT_GT(CompareCase("b", "a"), 0);
    EXPECT_LT(CompareCase("B", "a"), 0);
    EXPECT_EQ(CompareCase(nullptr, ""), 0);
    EXPECT_LT(CompareCase(nullptr, "a"), 0);
    EXPECT_GT(CompareCase("\xE9", "z"), 0) << "bytes compare unsigned";
    EXPECT_EQ(CompareNoCase("Task", "tASK"), 0);
    // Accented letters count as letters below, but their two cases stay different here.
    EXPECT_NE(CompareNoCase("\xC9", "\xE9"), 0) << "no case folding beyond a-z";
    EXPECT_LT(CompareNoCase("abc", "ABCD"), 0);

    EXPECT_TRUE(IsLetterChar('q'));
    EXPECT_TRUE(IsLetterChar('\xE9'));
    EXPECT_FALSE(IsLetterChar('_'));
    EXPECT_TRUE(IsDigitChar('7'));
    EXPECT_FALSE(IsDigitChar('a'));
    EXPECT_TRUE(IsBlankChar('\t'));
    EXPECT_FALSE(IsBlankChar('\n'));
    EXPECT_TRUE(IsBlankFrom("ab  ", 2));
    EXPECT_FALSE(IsBlankFrom("ab  ", 1));
    EXPECT_TRUE(IsAllBlank(""));

    // Blanks are allowed inside an identifier but not in front, and a digit may not come first.
    struct Case {
        const char* text;
        bool identifier;
    } cases[] = {{"_x", true}, {"Cost 2", true}, {"\xC9t\xE9", true}, {"2x", false},
                 {"", false},  {"a-b", false},   {" a", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsIdentifier(c.text), c.identifier) << c.text;
}

TEST(TextHelpers, NumberedNamesStayWithinTheirSize)
{
    // The maximum is a size in bytes with the NUL. In the last row 11 characters are available,
    // the number takes 5, and 6 letters of the name remain. An infix ending in a blank gets a
    // second one when blank is set.
    struct Case {
        const char* name;
        const char* infix;
        int32_t number;
        int maximum;
        bool blank;
        const char* result;
    } cases[] = {
        {"Plan", nullptr, 2, 20, true, "Plan 2"},
        {"Plan", "Copy", 12, 20, false, "PlanCopy12"},
        {"ABCDEFGHIJKLMNOP", nullptr, 7, 12, true, "ABCDEFG 7"},    // keep = 12 - 3 - 2 = 7
        {"ABCDEFGHIJKLMNOP", "of ", 7, 16, true, "ABCDEFGHof  7"},  // keep = 16 - 3 - 2 - 3 = 8
        {"ABCDEFGHIJ", nullptr, 12345, 12, false, "ABCDEF12345"},   // the long number takes room
    };
    for (const Case& c : cases) {
        String name(c.name);
        MakeNumberedName(name, c.infix, c.number, c.maximum, c.blank);
        EXPECT_EQ(Of(name), c.result) << c.name << " " << c.number;
        EXPECT_LE(name.Length(), c.maximum - 1);
    }
    String tiny("Name");
    // The infix alone has 21 characters against 7 available, so only the bound is checked and not
    // which part gives way.
    MakeNumberedName(tiny, "InfixLongerThanTwelve", 5, 8, true);
    EXPECT_LE(tiny.Length(), 7);
}

}  // namespace
