#include "gui/about_gui.h"

#include "wx_printers.h"

#include <gtest/gtest.h>

// The layout is drawn for 96 DPI; a desktop with a larger font resolution gets
// every place scaled by resolution / 96, and the window stays where it is.
TEST(AboutLayout, ScaledByTheFontResolution)
{
    const AboutLayout drawn;
    const AboutLayout same = AboutLayout::Scaled(1.0);
    EXPECT_EQ(same.window, drawn.window);
    EXPECT_EQ(same.okButton, drawn.okButton);
    EXPECT_EQ(same.AboutLineTop(543), 529);

    struct Case
    {
        double scale;
        wxRect window;
        wxRect modulesBox;
        wxPoint versionColumn;
        wxRect okButton;
        int aboutLineAboveBottom;
    };
    const Case cases[] = {
        {1.25, {50, 50, 805, 725}, {13, 406, 781, 100}, {188, 425}, {638, 641, 150, 29}, 18},
        {1.5, {50, 50, 966, 870}, {15, 488, 938, 120}, {225, 510}, {765, 770, 180, 35}, 21},
        {2.0, {50, 50, 1288, 1160}, {20, 650, 1250, 160}, {300, 680}, {1020, 1026, 240, 46}, 28},
    };
    for (const Case& c : cases)
    {
        const AboutLayout layout = AboutLayout::Scaled(c.scale);
        EXPECT_EQ(layout.window, c.window) << c.scale;
        EXPECT_EQ(layout.modulesBox, c.modulesBox) << c.scale;
        EXPECT_EQ(layout.versionColumn, c.versionColumn) << c.scale;
        EXPECT_EQ(layout.okButton, c.okButton) << c.scale;
        EXPECT_EQ(layout.aboutLineAboveBottom, c.aboutLineAboveBottom) << c.scale;
        EXPECT_EQ(layout.banner.GetSize(), wxSize(static_cast<int>(644 * c.scale + 0.5),
                                                  static_cast<int>(318 * c.scale + 0.5)))
            << c.scale;
    }
}
