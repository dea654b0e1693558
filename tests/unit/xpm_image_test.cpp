#include "gui/banner.h"
#include "gui/xpm_image.h"
#include "wx_printers.h"

#include <gtest/gtest.h>

namespace
{
// The toolkit's own decoding is the reference, pixel for pixel and mask.
void ExpectSameAsToolkit(const char* const* xpm)
{
    const wxImage reference(xpm);
    const wxImage decoded = DecodeXpm(xpm);
    ASSERT_TRUE(reference.IsOk());
    ASSERT_TRUE(decoded.IsOk());
    ASSERT_EQ(decoded.GetSize(), reference.GetSize());
    ASSERT_EQ(decoded.HasMask(), reference.HasMask());
    for (int y = 0; y < reference.GetHeight(); ++y)
        for (int x = 0; x < reference.GetWidth(); ++x)
        {
            const bool maskedRef = reference.HasMask() && reference.IsTransparent(x, y);
            const bool maskedOurs = decoded.HasMask() && decoded.IsTransparent(x, y);
            ASSERT_EQ(maskedOurs, maskedRef) << x << "," << y;
            if (maskedRef)
                continue;
            ASSERT_EQ(decoded.GetRed(x, y), reference.GetRed(x, y)) << x << "," << y;
            ASSERT_EQ(decoded.GetGreen(x, y), reference.GetGreen(x, y)) << x << "," << y;
            ASSERT_EQ(decoded.GetBlue(x, y), reference.GetBlue(x, y)) << x << "," << y;
        }
}

const char* const kOneCharWithMask[] = {
    "4 3 4 1",
    "  c None",
    ". c #FF0000",
    "X c #00Ff00",
    "o c #00000000FFFF",
    " .Xo",
    "oX. ",
    "....",
};

// Named colours are left to the toolkit's own colour table.
const char* const kNamedColours[] = {
    "3 2 3 2",
    "aa c white",
    "bb c light grey",
    "cc c #123456",
    "aabbcc",
    "ccbbaa",
};
}

TEST(DecodeXpm, EveryBannerMatchesTheToolkitExactly)
{
    for (const BannerPicture& banner : BannerPictures())
        ExpectSameAsToolkit(banner.xpm);
}

// The sizes a start chooses by are those of the pictures themselves: a
// picture drawn anew at another size must come with its size here.
TEST(BannerPictures, EachSizeIsItsPictures)
{
    for (const BannerPicture& banner : BannerPictures())
        EXPECT_EQ(DecodeXpm(banner.xpm).GetSize(), banner.size) << banner.size.x;
}

// A place takes the picture drawn for its size, else the nearest larger one
// scaled down, else the largest scaled up.
TEST(BannerSourceFor, TheFirstPictureAtLeastAsLarge)
{
    const std::vector<wxSize> sizes = {{644, 318}, {966, 477}, {1288, 636}};
    struct Case
    {
        wxSize place;
        std::size_t expected;
    };
    const Case cases[] = {
        {{644, 318}, 0}, {{500, 247}, 0}, {{805, 398}, 1}, {{966, 477}, 1},
        {{853, 421}, 1}, {{1127, 557}, 2}, {{1288, 636}, 2}, {{2576, 1272}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BannerSourceFor(sizes, c.place), c.expected) << c.place.x;
}

TEST(LoadBanner, FillsItsPlace)
{
    for (const wxSize& place : {wxSize(644, 318), wxSize(853, 421), wxSize(966, 477), wxSize(1288, 636)})
        EXPECT_EQ(LoadBanner(place).GetSize(), place);
}

TEST(DecodeXpm, SmallImagesMatchTheToolkit)
{
    ExpectSameAsToolkit(kOneCharWithMask);
}

TEST(DecodeXpm, RefusesWhatItDoesNotHandle)
{
    const char* const threeChars[] = {"1 1 1 3", "abc c #000000", "abc"};
    const char* const unknownPixel[] = {"2 1 1 1", "a c #000000", "ab"};
    const char* const shortRow[] = {"3 1 1 1", "a c #000000", "aa"};
    const char* const badHeader[] = {"x y"};
    for (const char* const* xpm : {threeChars, unknownPixel, shortRow, badHeader, kNamedColours})
        EXPECT_FALSE(DecodeXpm(xpm).IsOk());
}
