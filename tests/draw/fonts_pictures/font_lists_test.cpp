/*
 * Checks the size and face choices offered for a font, and which row is selected for a given
 * entry, on hand-built faces.
 */
#include "draw/font_lists.h"

#include "font_fixture.h"

namespace {

using fonttest::MakeFace;
using fonttest::MakeList;

TEST(FontListsTest, ScalableFaceOffersFourToFortyPoints)
{
    auto face = MakeFace("Swiss", true, false, 96, {{12}});
    const FontChoiceList sizes = SizeListItems(*face, face->At(0));
    // From 4 to 40 inclusive is 37 rows, so 12 points sits at row 12 - 4 = 8. With no entry, row 0
    // is selected.
    ASSERT_EQ(sizes.items.size(), 37u);
    EXPECT_EQ(sizes.items.front(), "4");
    EXPECT_EQ(sizes.items.back(), "40");
    EXPECT_EQ(sizes.selected, 8);
    EXPECT_EQ(SizeListItems(*face, nullptr).selected, 0);
}

TEST(FontListsTest, FixedFaceOffersEachHeightOnce)
{
    auto face = MakeFace("Fixed", false, false, 96, {{8}, {10}, {10, true}, {12}});
    // The plain and bold 10-point entries share one row, so entry 3 is selected at row 2.
    const FontChoiceList sizes = SizeListItems(*face, face->At(3));
    EXPECT_EQ(sizes.items, (std::vector<std::string>{"8", "10", "12"}));
    EXPECT_EQ(sizes.selected, 2);
}

TEST(FontListsTest, FaceListSelectsTheEntrysFace)
{
    std::vector<std::unique_ptr<FontFace>> faces;
    faces.push_back(MakeFace("Roman", true, false, 96, {{10}}));
    faces.push_back(MakeFace("arial", true, false, 96, {{10}}));
    auto list = MakeList(false, 96, std::move(faces));
    // Sorting ignores case and puts arial first, so index 1 is Roman despite the insertion order.
    const FontChoiceList names = FaceListItems(*list, list->At(1)->At(0));
    EXPECT_EQ(names.items, (std::vector<std::string>{"arial", "Roman"}));
    EXPECT_EQ(names.selected, 1);
    EXPECT_EQ(FaceListItems(*list, nullptr).selected, 0);
}

}  // namespace
