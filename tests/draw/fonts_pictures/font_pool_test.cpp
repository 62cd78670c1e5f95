/*
 * Checks the font pool without a real printer, on faces built by hand at 96 and 300 dpi. It starts
 * with the conversions between points and device units, goes on to how a single face answers a
 * request, and then to how the pool picks between printer and screen faces. Entries are shared and
 * held by pointer, so many tests compare addresses. The last groups cover the stored forms, a
 * printer change that must move held references to the new list, and the use counts that decide
 * when a font is freed.
 */
#include "draw/font_pool.h"

#include "draw/font_setting.h"
#include "draw/settings_fonts.h"
#include "font_fixture.h"

namespace {

using fonttest::EntryLayout;
using fonttest::MakeFace;
using fonttest::MakeList;
using fonttest::MemoryStream;

TEST(FontConversionTest, PointsAndDeviceUnitsRoundAtEveryResolution)
{
    struct Case {
        int16_t resolution, points, device;
    } cases[] = {
        {96, 10, 13},     {300, 10, 42},     {96, 8, 11},          {600, 72, 600},
        {1200, 72, 1200}, {1200, 300, 5000}, {32767, 1000, 32767},  // beyond the font height range: kept at its end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.resolution) + " dpi, " + std::to_string(c.points) + " pt");
        // A point is 1/72 inch, so the device size is points * resolution / 72, rounded: 10 * 96 /
        // 72 = 13.33 gives 13, and 8 * 96 / 72 = 10.67 gives 11.
        EXPECT_EQ(PointsToDevice(c.resolution, c.points), c.device);
        // A size clamped to 32767 has lost its points and cannot be converted back.
        if (c.device < 32767) {
            EXPECT_EQ(DeviceToPoints(c.resolution, c.device), c.points);
        }
    }
    EXPECT_EQ(DeviceToPoints(96, 14), 11);  // 14 x 72 / 96 = 10.5, rounded up
    // A resolution of zero answers 0 instead of dividing by it.
    EXPECT_EQ(DeviceToPoints(0, 14), 0);
}

TEST(FontConversionTest, ScaledLeading)
{
    // The result is not a plain proportion: 4 going from 10 to 30 points becomes 12, but going
    // from 10 to 15 points it becomes 2, and 2 going from 10 to 30 stays 2.
    struct Case {
        int16_t leading, newPoints, oldPoints, result;
    } cases[] = {
        {2, 30, 10, 2}, {4, 7, 10, 1}, {4, 15, 10, 2}, {4, 30, 10, 12}, {5, 20, 12, 5}, {3, 16, 40, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleLeading(c.leading, c.newPoints, c.oldPoints), c.result)
            << c.leading << " " << c.newPoints << "/" << c.oldPoints;
}

TEST(FontFaceTest, ScalableFaceMakesAMissingSizeFromTheBestStyle)
{
    auto face = MakeFace("Swiss", true, false, 96, {{10}, {12, true}});
    bool exact = false;
    // Exact is requested and still satisfied by a made entry, because the face has bold at 12
    // points to scale from.
    FontEntry* made = face->FindEntry(13, true, false, true, exact);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(exact);
    EXPECT_EQ(made->points, 13);
    EXPECT_TRUE(made->bold);
    EXPECT_EQ(made->height, 17);              // 13 points at 96 dpi
    // 8 * 17 / 16 is 8.5 and rounds up to 9; the integer division gives 8, hence the + 1.
    EXPECT_EQ(made->width, 8 * 17 / 16 + 1);  // the 12-point width (8) scaled from height 16, rounded
    EXPECT_EQ(made->face, face.get());
    EXPECT_EQ(face->Count(), 3u);
    // Asked again, the same entry answers: entries are shared.
    EXPECT_EQ(face->FindEntry(13, true, false, true, exact), made);
    EXPECT_TRUE(exact);
    EXPECT_EQ(face->Count(), 3u);
}

TEST(FontFaceTest, ScalableFaceStyleMissingIsNotExact)
{
    auto face = MakeFace("Swiss", true, false, 96, {{10}, {12}});
    // Starts true, so the false below must have been written by the lookup.
    bool exact = true;
    // Same size in the nearest style: that entry, not exact.
    EXPECT_EQ(face->FindEntry(12, true, false, false, exact), face->At(1));
    EXPECT_FALSE(exact);
    // Exact asked for and no entry of the style: none.
    EXPECT_EQ(face->FindEntry(12, true, false, true, exact), nullptr);
    EXPECT_FALSE(exact);
    // A new size without the style: scaled, but not exact.
    FontEntry* made = face->FindEntry(20, true, false, false, exact);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(exact);
    // The made entry keeps the style it was scaled from: bold was requested, but the face has none
    // to scale.
    EXPECT_FALSE(made->bold);
    EXPECT_EQ(made->points, 20);
}

TEST(FontFaceTest, ScaledEntryEqualToAnExistingOneKeepsTheExistingOne)
{
    // An entry of height 13, bold, whose metrics say 9 points, and a 12-point bold one.
    auto face = MakeFace("Swiss", true, false, 96, {{12, true}});
    auto odd = std::make_unique<FontEntry>();
    // 10 points at 96 dpi also come to height 13, so the points disagree with the height on
    // purpose. Equality must go by height and style, not by points.
    odd->points = 9;
    odd->height = 13;
    odd->bold = 1;
    // The face takes ownership; the returned pointer is the one that stays valid for holders.
    FontEntry* existing = face->InsertReplacing(std::move(odd));
    FontEntry* reference = existing;  // what a setting holds
    bool exact = false;
    // 10 points bold scales to height 13, bold: equal to the existing entry, which answers.
    EXPECT_EQ(face->FindEntry(10, true, false, false, exact), reference);
    EXPECT_EQ(face->Count(), 2u);
    // Still 9 points: the existing entry was neither replaced nor overwritten by the scaled one.
    EXPECT_EQ(reference->points, 9);
    EXPECT_EQ(reference->face, face.get());
}

TEST(FontFaceTest, FixedFaceAnswersTheNearestSize)
{
    auto face = MakeFace("Fixed", false, false, 96, {{8}, {10}, {12}, {12, true}});
    struct Case {
        int16_t points;
        bool bold, exactRequested;
        int16_t answer;  // 0: none
        bool answerBold, exact;
    } cases[] = {
        {11, false, false, 10, false, false},  // distance tie, same score: the earlier entry
        {12, true, false, 12, true, true},    {12, true, true, 12, true, true},
        {11, true, false, 12, true, false},  // distance tie: the higher score
        {11, false, true, 0, false, false},   {40, false, false, 12, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + (c.bold ? " bold" : "") + (c.exactRequested ? " exact" : ""));
        // Starts as the opposite of the expected value, so a lookup that leaves the flag alone
        // fails in each row.
        bool exact = !c.exact;
        FontEntry* e = face->FindEntry(c.points, c.bold, false, c.exactRequested, exact);
        if (c.answer == 0) {
            EXPECT_EQ(e, nullptr);
        } else {
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->points, c.answer);
            EXPECT_EQ(bool(e->bold), c.answerBold);
        }
        EXPECT_EQ(exact, c.exact);
    }
    // A fixed face makes no entries: after sizes such as 11 and 40 it still has the four it began
    // with.
    EXPECT_EQ(face->Count(), 4u);
}

TEST(FontFaceTest, StyleMask)
{
    auto fixed = MakeFace("Fixed", false, false, 96, {{10}, {10, true, true}, {12, false, true}});
    // The bits are 1 plain, 2 italic, 4 bold and 8 bold italic. A fixed face counts the styles at
    // the entry's own size, so the 12-point italic is left out here.
    EXPECT_EQ(fixed->StyleMask(*fixed->At(0)), 1 | 8);
    EXPECT_EQ(fixed->StyleMask(*fixed->At(2)), 2);
    auto scalable = MakeFace("Swiss", true, false, 96, {{10, true, true}, {12, true}});
    // A scalable face can make any size, so styles found at other sizes count too: bold italic at
    // 10 and bold at 12 give 8 | 4.
    EXPECT_EQ(scalable->StyleMask(*scalable->At(0)), 4 | 8);
    auto boldItalicOnly = MakeFace("Script", false, false, 96, {{10, true, true}});
    EXPECT_EQ(boldItalicOnly->StyleMask(*boldItalicOnly->At(0)), 8);
}

// Gives each test a pool with three screen faces and one printer face. Courier New is in both
// lists, with bold on the printer side alone, so tests can tell which list answered; Aardvark
// sorts first and serves as the fallback.
class FontPoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<std::unique_ptr<FontFace>> screen;
        screen.push_back(MakeFace("Times New Roman", true, false, 96, {{10}, {10, true}, {12}}));
        screen.push_back(MakeFace("Courier New", true, false, 96, {{10}}));
        screen.push_back(MakeFace("Aardvark", false, false, 96, {{9}}));
        pool.SetScreenResolution(96);
        pool.SetFontFaceList(false, MakeList(false, 96, std::move(screen)));
        // Device 0 stands for no printer context: the lists are supplied ready-made, and just the
        // resolution matters.
        pool.SetPrinterDevice(0, 300);
        pool.SetFontFaceList(true, PrinterList("Courier New"));
    }
    // Builds a list with one scalable printer face, plain and bold at 10 points; the name decides
    // whether an old reference can be matched after a printer change.
    static std::unique_ptr<FontFaceList> PrinterList(const std::string& face)
    {
        std::vector<std::unique_ptr<FontFace>> faces;
        faces.push_back(MakeFace(face, true, true, 300, {{10}, {10, true}}));
        return MakeList(true, 300, std::move(faces));
    }
    FontPool pool;
};

TEST_F(FontPoolTest, LookupPrefersThePrinterFace)
{
    bool exact = false;
    // The name is matched without regard to case, and of the two faces called Courier New the
    // printer's wins.
    FontEntry* courier = pool.LookupFont("courier new", 10, false, false, true, exact);
    ASSERT_NE(courier, nullptr);
    EXPECT_TRUE(exact);
    EXPECT_TRUE(courier->face->IsPrinterFace());
    // The printer lacks this face, so the screen list answers, and the match still counts as
    // exact.
    FontEntry* times = pool.LookupFont("Times New Roman", 12, false, false, true, exact);
    ASSERT_NE(times, nullptr);
    EXPECT_FALSE(times->face->IsPrinterFace());
}

TEST_F(FontPoolTest, UnknownFaceFallsBackToTheFirstScreenFaceUnlessExact)
{
    bool exact = true;
    EXPECT_EQ(pool.LookupFont("Nowhere", 9, false, false, true, exact), nullptr);
    EXPECT_FALSE(exact);
    // Without the exact request the pool falls back to the first face by name, not the first one
    // inserted.
    FontEntry* fallback = pool.LookupFont("Nowhere", 9, false, false, false, exact);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->face->Name(), "Aardvark");
    FontPool empty;
    // With no lists there is nothing to fall back to, so even an inexact lookup gives null.
    EXPECT_EQ(empty.LookupFont("Aardvark", 9, false, false, false, exact), nullptr);
    EXPECT_EQ(empty.FindDefaultFaceFont(10, false, false), nullptr);
}

TEST_F(FontPoolTest, DefaultFaceIsTheFirstOfThePreferredNames)
{
    std::string name;
    ASSERT_TRUE(pool.GetDefaultFaceName(name));
    EXPECT_EQ(name, "Times New Roman");  // "Arial" is not there; "Times New Roman" comes before "Courier New"
    FontEntry* def = pool.GetDefaultFont();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->points, 10);
    EXPECT_TRUE(def->bold);
    EXPECT_FALSE(def->italic);
    // The face has no 6-point entry, but it is scalable, so the size is made on request.
    FontEntry* small = pool.FindDefaultFaceFont(6, false, true);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->face->Name(), "Times New Roman");
    EXPECT_EQ(small->points, 6);

    FontPool none;
    // The lambda builds the vector by push_back because an initializer list would have to copy the
    // unique_ptr elements.
    none.SetFontFaceList(false, MakeList(false, 96, [] {
                             std::vector<std::unique_ptr<FontFace>> v;
                             v.push_back(MakeFace("Zapf", true, false, 96, {{10}}));
                             return v;
                         }()));
    // A face outside the preferred names does not become the default, even as the sole face in the
    // list.
    EXPECT_FALSE(none.GetDefaultFaceName(name));
    EXPECT_EQ(name, "");
}

TEST_F(FontPoolTest, BinaryFormRoundTripsByteExact)
{
    bool exact = false;
    FontEntry* entry = pool.LookupFont("Courier New", 10, true, false, true, exact);
    ASSERT_NE(entry, nullptr);
    MemoryStream out;
    ASSERT_EQ(WriteFontEntry(out, entry), 0);
    // The layout is a 16-bit length with the low byte first, the name, a closing zero that the
    // length of 11 leaves out, the points in 16 bits, then one byte each for bold and italic.
    const std::vector<uint8_t> expected = {11,  0,   'C', 'o', 'u', 'r', 'i', 'e', 'r',
                                           ' ', 'N', 'e', 'w', 0,   10,  0,   1,   0};
    EXPECT_EQ(out.bytes, expected);
    MemoryStream in;
    in.bytes = out.bytes;
    FontEntry* back = nullptr;
    exact = false;
    ASSERT_EQ(ReadFontEntry(in, pool, back, exact), 0);
    // The same pool must give back the same shared entry, not an equal copy.
    EXPECT_EQ(back, entry);
    EXPECT_TRUE(exact);
    MemoryStream again;
    ASSERT_EQ(WriteFontEntry(again, back), 0);
    EXPECT_EQ(again.bytes, out.bytes);
}

TEST_F(FontPoolTest, BinaryFormErrors)
{
    MemoryStream out;
    EXPECT_EQ(WriteFontEntry(out, nullptr), kNoFontEntry);
    EXPECT_TRUE(out.bytes.empty());
    bool exact = false;
    FontEntry* entry = pool.LookupFont("Courier New", 10, false, false, true, exact);
    MemoryStream full;
    // Room for the length and three letters. The stream reports success with a short count, so the
    // writer has to compare counts to notice the failure.
    full.writeLimit = 5;
    EXPECT_NE(WriteFontEntry(full, entry), 0);
    // A record cut short reads as an error and no font.
    MemoryStream good;
    WriteFontEntry(good, entry);
    MemoryStream cut;
    cut.bytes.assign(good.bytes.begin(), good.bytes.end() - 2);
    // Starts as a valid entry, so the null below shows that a failed read clears it.
    FontEntry* back = entry;
    EXPECT_NE(ReadFontEntry(cut, pool, back, exact), 0);
    EXPECT_EQ(back, nullptr);
}

TEST_F(FontPoolTest, SettingLineRoundTripsAndFallsBackWhenNotExact)
{
    bool exact = false;
    FontEntry* entry = pool.LookupFont("Times New Roman", 10, true, false, true, exact);
    MemoryStream line;
    ASSERT_EQ(WriteFontSetting(line, "Legend Font", entry), 0);
    EXPECT_EQ(std::string(line.bytes.begin(), line.bytes.end()), "Legend Font=\"Times New Roman\",10,TRUE,FALSE\r\n");
    FontEntry* back = nullptr;
    exact = false;
    // Writes append while reads start from the stream's own position, so the line just written can
    // be read back without rewinding.
    ASSERT_TRUE(ReadFontSetting(line, "Legend Font", pool, back, exact));
    EXPECT_EQ(back, entry);
    EXPECT_TRUE(exact);

    struct Case {
        const char* value;
        bool present;
        const char* face;  // of the answer, or null for none
        bool exactAsked, exact;
    } cases[] = {
        {"Nowhere,9,FALSE,FALSE", true, "Aardvark", false, false},
        {"Nowhere,9,FALSE,FALSE", true, nullptr, true, false},
        {"Courier New,10,TRUE,FALSE", true, "Courier New", true, true},
        {"Courier New,10", false, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        FontEntry* found = entry;
        // The flag works both ways: it goes in as the request for an exact match and comes out as
        // whether the match was exact.
        exact = c.exactAsked;
        // The return value says whether the value could be parsed, not whether a font was found:
        // "Nowhere" with exact requested returns true and a null font, while a value lacking its
        // style fields returns false.
        EXPECT_EQ(ResolveFontSetting(c.value, pool, found, exact), c.present);
        if (c.face) {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->face->Name(), c.face);
        } else {
            EXPECT_EQ(found, nullptr);
        }
        EXPECT_EQ(exact, c.exact);
    }
    MemoryStream other;
    const std::string text = "Graph Font=Arial,8,FALSE,FALSE\r\n";
    other.bytes.assign(text.begin(), text.end());
    FontEntry* absent = entry;
    // A line for another key counts as absent, and the caller's old pointer is cleared.
    EXPECT_FALSE(ReadFontSetting(other, "Legend Font", pool, absent, exact));
    EXPECT_EQ(absent, nullptr);
}

TEST_F(FontPoolTest, PrinterChangeResolvesEveryReferenceBeforeTheOldEntriesGo)
{
    SettingsFonts fonts(pool);
    bool exact = false;
    fonts.Set(SettingsFont::Graph, pool.LookupFont("Courier New", 10, true, false, true, exact));
    ASSERT_TRUE(fonts.GraphFont()->face->IsPrinterFace());
    // The default face is a screen face, so this pointer must survive each printer change below
    // unchanged.
    FontEntry* legend = fonts.LegendFont();  // default face, 6 points
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->points, 6);

    // The same printer face again: every reference moves to the new list, exactly.
    EXPECT_FALSE(pool.ChangePrinterList(PrinterList("Courier New"), 600));
    ASSERT_NE(fonts.GraphFont(), nullptr);
    EXPECT_TRUE(fonts.GraphFont()->face->IsPrinterFace());
    // The reference must lead into the new list, since the old list and its entries are gone by
    // now.
    EXPECT_EQ(fonts.GraphFont()->face, pool.GetFontFaceList(true)->At(0));
    EXPECT_EQ(fonts.GraphFont()->points, 10);
    EXPECT_EQ(fonts.LegendFont(), legend);
    EXPECT_EQ(pool.PrinterResolution(), 600);

    // A printer without that face: the screen's face answers, in the nearest style it has.
    EXPECT_TRUE(pool.ChangePrinterList(PrinterList("Line Printer"), 300));
    ASSERT_NE(fonts.GraphFont(), nullptr);
    EXPECT_FALSE(fonts.GraphFont()->face->IsPrinterFace());
    EXPECT_EQ(fonts.GraphFont()->face->Name(), "Courier New");
    EXPECT_EQ(fonts.GraphFont()->points, 10);
    // The screen's Courier New has a plain entry alone, so bold is lost. That inexact match is why
    // the change returned true, where the first one returned false.
    EXPECT_FALSE(fonts.GraphFont()->bold);

    // A reference to a printer face that neither new list has: the first screen face.
    fonts.Set(SettingsFont::Graph, pool.LookupFont("Line Printer", 10, false, false, true, exact));
    // An exact match beforehand makes sure that the fallback below comes from the printer change.
    ASSERT_TRUE(exact);
    std::vector<std::unique_ptr<FontFace>> only;
    only.push_back(MakeFace("Fixed Only", false, true, 300, {{10, true}}));
    EXPECT_TRUE(pool.ChangePrinterList(MakeList(true, 300, std::move(only)), 300));
    ASSERT_NE(fonts.GraphFont(), nullptr);
    EXPECT_EQ(fonts.GraphFont()->face->Name(), "Aardvark");
    EXPECT_EQ(fonts.LegendFont(), legend);
}

TEST_F(FontPoolTest, VariantsAreCountedAndFreed)
{
    bool exact = false;
    FontEntry* entry = pool.LookupFont("Times New Roman", 10, false, false, true, exact);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(pool.VariantHeight(*entry, kScreenUse), 13);   // a screen face on the screen
    // Measured again at 300 dpi, as a character height: 10 points are 42 dots to the em.
    EXPECT_EQ(pool.VariantHeight(*entry, kPrinterUse), -42);
    // A print scale of 2 divides the 42 dots by 2; the height stays negative because Windows reads
    // a negative value as character height.
    pool.SetPrinterDevice(0, 300, 2.0);
    EXPECT_EQ(pool.VariantHeight(*entry, kPrinterUse), -21);  // the print scale halves it
    FontPool::SetScalePercent(*entry, 50);
    // 50 percent of 42 is 21. The print scale of 2 set above is still in force but does not apply
    // to this use, or the result would be about half of that.
    EXPECT_EQ(pool.VariantHeight(*entry, kScaledPageUse), -21);
    FontPool::SetScalePercent(*entry, 0);
    // The size is kept at 1 at least, because Windows takes a height of 0 as a request for a
    // default size.
    EXPECT_EQ(pool.VariantHeight(*entry, kScaledPageUse), -1);  // below 1

    ASSERT_NE(pool.AcquireVariant(*entry, nullptr, kScreenUse, false), nullptr);
    ASSERT_NE(pool.AcquireVariant(*entry, nullptr, kScreenUse, false), nullptr);
    EXPECT_EQ(entry->Variant(kScreenUse, false).useCount, 2);
    pool.ReleaseVariant(*entry, kScreenUse, false);
    FontPool::PurgeUnused(*entry);
    // One user remains after a single release, so the purge must leave the font alone.
    EXPECT_TRUE(entry->Variant(kScreenUse, false).font.has_value());
    pool.ReleaseVariant(*entry, kScreenUse, false);
    pool.ReleaseVariant(*entry, kScreenUse, false);  // never below 0
    EXPECT_EQ(entry->Variant(kScreenUse, false).useCount, 0);
    // A count of zero does not free the font by itself; the purge does.
    FontPool::PurgeUnused(*entry);
    EXPECT_FALSE(entry->Variant(kScreenUse, false).font.has_value());

    ASSERT_NE(pool.AcquireVariant(*entry, nullptr, kPrinterUse, true), nullptr);
    pool.ReleaseVariant(*entry, kPrinterUse, true);  // printer counts are not released one by one
    EXPECT_EQ(entry->Variant(kPrinterUse, true).useCount, 1);
    // Frees fonts whatever their count; for printer fonts, still at 1 here, this is what ends
    // them.
    pool.ReleaseAllFonts();
    EXPECT_FALSE(entry->Variant(kPrinterUse, true).font.has_value());

    FontPool::SetScalePercent(*entry, 80);
    ASSERT_NE(pool.AcquireVariant(*entry, nullptr, kScaledPageUse, false), nullptr);
    // Setting the same percentage again keeps the font, since its size has not changed.
    FontPool::SetScalePercent(*entry, 80);
    EXPECT_TRUE(entry->Variant(kScaledPageUse, false).font.has_value());
    // The pool-wide call reaches this entry, and a new percentage drops the font although it is
    // still counted as used. Holders must acquire it again.
    pool.SetFontScalePercent(90);
    EXPECT_FALSE(entry->Variant(kScaledPageUse, false).font.has_value());
    EXPECT_EQ(entry->scalePercent, 90);
}

}  // namespace
