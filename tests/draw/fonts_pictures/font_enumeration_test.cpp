/*
 * Checks font lists built from device contexts: the screen and printer lists match what the
 * platform reports, a letter keeps its size across both devices, and controls take a counted
 * screen font. The later tests compare two pools, one with its lists built whole and one that
 * merely starts them and measures faces as lookups ask for them; both must give the same answers.
 * The fixture supplies the two contexts, and a pool is told of its printer before its printer list
 * is built.
 */
#include <cstdlib>
#include <set>
#include <string>
#include <strings.h>

#include "draw/font_pool.h"
#include "picture_fixture.h"
#include "platform/classlib/control.h"
#include "platform/gdi/gdi.h"

namespace {

class FontEnumerationTest : public picturetest::PictureTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the contexts live wholly inside
        // its lifetime.
        picturetest::PictureTest::SetUp();
        screenDC = win::GetDC(0);
        // An information context answers metric queries without starting any output, which is
        // enough to enumerate and measure fonts.
        printerDC = win::CreateIC("PDF", nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        // The two contexts end differently: a created one is deleted, one borrowed with GetDC is
        // released. The checks skip whichever SetUp failed to get.
        if (printerDC)
            win::DeleteDC(printerDC);
        if (screenDC)
            win::ReleaseDC(0, screenDC);
        picturetest::PictureTest::TearDown();
    }
    win::HDC screenDC = 0;
    win::HDC printerDC = 0;
};

TEST_F(FontEnumerationTest, ScreenAndPrinterListsMirrorTheDeviceFonts)
{
    ASSERT_NE(screenDC, 0);
    ASSERT_NE(printerDC, 0);
    FontPool pool;
    const int16_t screenResolution = win::GetDeviceCaps(screenDC, win::LOGPIXELSY);
    const int16_t printerResolution = win::GetDeviceCaps(printerDC, win::LOGPIXELSY);
    // A finer printer makes the two lists differ in device units, so mixing up the resolutions
    // would show.
    ASSERT_GT(printerResolution, screenResolution);
    pool.SetScreenResolution(screenResolution);
    FontFaceList* screen = pool.BuildFontFaceList(screenDC, false);
    ASSERT_NE(screen, nullptr);
    ASSERT_GT(screen->Count(), 0u);
    pool.SetPrinterDevice(printerDC, printerResolution);
    FontFaceList* printer = pool.BuildFontFaceList(printerDC, true);
    ASSERT_NE(printer, nullptr);
    for (size_t i = 0; i < screen->Count(); ++i) {
        const FontFace& face = *screen->At(i);
        SCOPED_TRACE(face.Name());
        EXPECT_TRUE(face.Scalable());
        EXPECT_FALSE(face.IsPrinterFace());
        ASSERT_GT(face.Count(), 0u);
        // Entries point back to their face; code that holds just an entry reaches the name and the
        // printer flag this way.
        EXPECT_EQ(face.At(0)->face, &face);
        // The platform reports its faces at every whole size from 4 to 72 points.
        std::set<int16_t> sizes;
        // Sizes are gathered for the style of the first entry alone, and the set drops repeats.
        // Without the style filter, a size missing in one style could be hidden by another.
        for (size_t e = 0; e < face.Count(); ++e)
            if (face.At(e)->bold == face.At(0)->bold && face.At(e)->italic == face.At(0)->italic)
                sizes.insert(face.At(e)->points);
        // Both ends count: 72 - 4 + 1 = 69 sizes. With the smallest and largest checked below, no
        // whole size between them can be missing.
        EXPECT_EQ(sizes.size(), 72u - 4u + 1u);
        EXPECT_EQ(*sizes.begin(), 4);
        EXPECT_EQ(*sizes.rbegin(), 72);
        // Strictly less, ignoring case: the list is sorted and holds no two names that differ in
        // case alone.
        if (i > 0) {
            EXPECT_LT(strcasecmp(screen->At(i - 1)->Name().c_str(), face.Name().c_str()), 0);
        }
    }
    EXPECT_TRUE(printer->At(0)->IsPrinterFace());
    std::string name;
    EXPECT_TRUE(pool.GetDefaultFaceName(name));
    EXPECT_NE(pool.GetDefaultFont(), nullptr);
}

TEST_F(FontEnumerationTest, TheLetterMHasTheSameSizeOnScreenAndPrinter)
{
    ASSERT_NE(screenDC, 0);
    ASSERT_NE(printerDC, 0);
    FontPool pool;
    const int16_t screenResolution = win::GetDeviceCaps(screenDC, win::LOGPIXELSY);
    const int16_t printerResolution = win::GetDeviceCaps(printerDC, win::LOGPIXELSY);
    pool.SetScreenResolution(screenResolution);
    ASSERT_NE(pool.BuildFontFaceList(screenDC, false), nullptr);
    pool.SetPrinterDevice(printerDC, printerResolution);
    ASSERT_NE(pool.BuildFontFaceList(printerDC, true), nullptr);
    for (int16_t points : {8, 10, 24}) {
        SCOPED_TRACE(points);
        FontEntry* entry = pool.FindDefaultFaceFont(points, false, false);
        ASSERT_NE(entry, nullptr);
        drawtest::PaintedFrame frame;
        // ASSERT_NE inside the lambda leaves just the lambda, not the test, so a failure here does
        // not stop the lines below.
        Paint(frame, [&](Window& w) { ASSERT_NE(pool.AcquireVariant(*entry, &w, kScreenUse, false), nullptr); });
        ASSERT_NE(pool.AcquireVariant(*entry, nullptr, kPrinterUse, false), nullptr);
        // The measured sizes are read back from the entry by use, so both variants must have been
        // acquired first.
        const Dimension onScreen = FontPool::GetVariantCharSize(*entry, kScreenUse);
        const Dimension onPrinter = FontPool::GetVariantCharSize(*entry, kPrinterUse);
        // Two zero heights would pass the tolerance check below without proving anything.
        ASSERT_GT(onScreen.Height(), 0);
        // The printer's M in screen units, within one device unit of the screen's.
        EXPECT_LE(std::abs(onPrinter.Height() * screenResolution / printerResolution - onScreen.Height()), 1);
        // Multiplying before dividing keeps precision in integer arithmetic: 42 dots at 300 dpi on
        // a 96 dpi screen give 42 * 96 / 300 = 13, while 42 / 300 first would give 0.
        EXPECT_LE(std::abs(onPrinter.Width() * screenResolution / printerResolution - onScreen.Width()), 1);
    }
}

TEST_F(FontEnumerationTest, ControlsTakeTheScreenFontAndCountIt)
{
    // Declared before the frame and the labels, the pool is destroyed after them, so its fonts
    // outlive the controls that use them.
    FontPool pool;
    pool.SetScreenResolution(win::GetDeviceCaps(screenDC, win::LOGPIXELSY));
    ASSERT_NE(pool.BuildFontFaceList(screenDC, false), nullptr);
    FontEntry* entry = pool.FindDefaultFaceFont(9, false, false);
    ASSERT_NE(entry, nullptr);
    drawtest::PaintedFrame frame;
    frame.Show();
    FixedText label(&frame, 100, Rectangle(10, 10, 100, 20), "Label");
    FixedText other(&frame, 101, Rectangle(10, 40, 100, 20), "Other");
    ASSERT_TRUE(pool.ApplyToControl(*entry, label, false));
    // The last argument differs between the two calls, yet both must count on the same variant.
    ASSERT_TRUE(pool.ApplyToControl(*entry, other, true));
    const FontVariant& variant = entry->Variant(kScreenUse, false);
    ASSERT_TRUE(variant.font.has_value());
    EXPECT_EQ(variant.useCount, 2);
    // WM_GETFONT asks the control itself, which proves the handle reached it and was not merely
    // counted in the pool.
    EXPECT_EQ(win::HFONT(label.SendEvent(win::WM_GETFONT)), variant.font->Handle());
    EXPECT_EQ(win::HFONT(other.SendEvent(win::WM_GETFONT)), variant.font->Handle());
}

// What a lookup found, to compare pools by.
std::string Described(const FontEntry* entry)
{
    // A miss gets a text of its own, so two pools that both find nothing compare equal.
    if (!entry)
        return "none";
    // Pointers cannot be compared across pools, since each has its own entries. The text carries
    // what must agree, for example "Arial 10pt 6x13 bold".
    return (entry->face ? entry->face->Name() : std::string("?")) + " " + std::to_string(entry->points) + "pt " +
           std::to_string(entry->width) + "x" + std::to_string(entry->height) + (entry->bold ? " bold" : "") +
           (entry->italic ? " italic" : "");
}

TEST_F(FontEnumerationTest, AScreenListStartedFaceByFaceAnswersAsTheWholeList)
{
    ASSERT_NE(screenDC, 0);
    FontPool whole;
    ASSERT_NE(whole.BuildFontFaceList(screenDC, false), nullptr);
    FontPool started;
    started.StartScreenFaceList(screenDC);
    // A started list already counts as present, although its faces have not all been asked for.
    EXPECT_TRUE(started.HasFontFaceList(false));
    const struct {
        const char* face;
        int16_t points;
        bool bold;
        bool italic;
        bool exact;
    } lookups[] = {
        // A face late in the order measured first, then one the screen lacks: the first face of
        // the whole list stands in, not the first measured.
        {"Times New Roman", 7, true, true, false},
        {"No Such Face", 11, true, false, false},
        {"No Such Face", 10, false, false, true},
        {"Arial", 10, true, false, true},
        {"arial", 9, false, true, true},
        {"Courier New", 12, false, false, true},
        {"", 10, false, false, false},
    };
    // The rows run in order on the same two pools, so a face measured for one row is still there
    // for the next. Moving the first row would change what the fallback row proves.
    for (const auto& lookup : lookups) {
        SCOPED_TRACE(lookup.face);
        bool exactWhole = false;
        bool exactStarted = false;
        EXPECT_EQ(Described(started.LookupFont(lookup.face, lookup.points, lookup.bold, lookup.italic, lookup.exact,
                                               exactStarted)),
                  Described(whole.LookupFont(lookup.face, lookup.points, lookup.bold, lookup.italic, lookup.exact,
                                             exactWhole)));
        EXPECT_EQ(exactStarted, exactWhole);
    }
    std::string wholeDefault;
    std::string startedDefault;
    // The return values are compared as well as the names: both pools must agree on whether there
    // is a default at all.
    EXPECT_EQ(started.GetDefaultFaceName(startedDefault), whole.GetDefaultFaceName(wholeDefault));
    EXPECT_EQ(startedDefault, wholeDefault);
    EXPECT_EQ(Described(started.FindDefaultFaceFont(10, true, false)),
              Described(whole.FindDefaultFaceFont(10, true, false)));
}

TEST_F(FontEnumerationTest, AStartedScreenListMeasuresTheFacesAskedForAndKeepsThemWhenMadeWhole)
{
    ASSERT_NE(screenDC, 0);
    FontPool pool;
    pool.StartScreenFaceList(screenDC);
    bool exact = false;
    FontEntry* arial = pool.LookupFont("Arial", 10, false, false, true, exact);
    ASSERT_NE(arial, nullptr);
    FontPool whole;
    // The expected count comes from a separate pool, so that asking for it does not complete the
    // list under test.
    const size_t faces = whole.BuildFontFaceList(screenDC, false)->Count();
    ASSERT_GT(faces, 1u);
    // The whole list comes when asked for, every face once, and the entry found stays valid.
    FontFaceList* list = pool.GetFontFaceList(false);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Count(), faces);
    size_t index = 0;
    ASSERT_TRUE(list->FindFace("Arial", index));
    // Comparing addresses shows that completing the list adopts the face already measured. A fresh
    // copy would leave earlier entry pointers dangling or split between two faces.
    EXPECT_EQ(list->At(index), arial->face) << "the face measured first is the one the list holds";
    EXPECT_EQ(pool.LookupFont("Arial", 10, false, false, true, exact), arial);
    // Writing i + 1 < Count() avoids the wrap of Count() - 1 on an empty list, as the count is
    // unsigned.
    for (size_t i = 0; i + 1 < list->Count(); ++i)
        EXPECT_LT(strcasecmp(list->At(i)->Name().c_str(), list->At(i + 1)->Name().c_str()), 0) << "ordered by name";
}

TEST_F(FontEnumerationTest, APrinterListStartedOnANewPrinterAnswersAsTheWholeList)
{
    ASSERT_NE(screenDC, 0);
    ASSERT_NE(printerDC, 0);
    const int16_t printerResolution = win::GetDeviceCaps(printerDC, win::LOGPIXELSY);
    FontPool whole;
    ASSERT_NE(whole.BuildFontFaceList(screenDC, false), nullptr);
    whole.SetPrinterDevice(printerDC, printerResolution);
    ASSERT_NE(whole.BuildFontFaceList(printerDC, true), nullptr);
    FontPool started;
    started.StartScreenFaceList(screenDC);
    (void)started.ChangePrinter(printerDC, printerResolution);
    // Times New Roman is asked for first, so the missing face that follows meets a list in which a
    // later face was measured before the earlier ones.
    for (const char* face : {"Times New Roman", "No Such Face", "Arial", "Courier New"})
        for (const bool exactRequested : {true, false}) {
            SCOPED_TRACE(std::string(face) + (exactRequested ? " exact" : ""));
            bool exactWhole = false;
            bool exactStarted = false;
            const FontEntry* fromWhole = whole.LookupFont(face, 13, true, false, exactRequested, exactWhole);
            const FontEntry* fromStarted = started.LookupFont(face, 13, true, false, exactRequested, exactStarted);
            EXPECT_EQ(Described(fromStarted), Described(fromWhole));
            EXPECT_EQ(exactStarted, exactWhole);
            if (fromWhole && fromStarted) {
                // The described text does not say which device a face belongs to, so that is
                // compared separately.
                EXPECT_EQ(fromStarted->face->IsPrinterFace(), fromWhole->face->IsPrinterFace());
            }
        }
    // Asked for whole, the printer list holds every face the printer has.
    ASSERT_NE(started.GetFontFaceList(true), nullptr);
    // Asking for the whole list must fill in the faces that no lookup above touched.
    EXPECT_EQ(started.GetFontFaceList(true)->Count(), whole.GetFontFaceList(true)->Count());
}

}  // namespace
