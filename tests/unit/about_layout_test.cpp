#include "gui/about_gui.h"

#include "wx_printers.h"

#include <gtest/gtest.h>

#include <cmath>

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

// The window fits the work area of its monitor: the scale goes no further
// than lets the whole window (its frame included: the layout's window is the
// outer rectangle) fit, and the window moves in where (50, 50) would push it
// out. Where the full scale fits, nothing changes.
TEST(AboutLayout, FitsTheWorkAreaOfItsMonitor)
{
    struct Case
    {
        const char* what;
        double textScale;
        wxRect workArea;
        double scale;
        wxRect window;
    };
    const Case cases[] = {
        {"96 DPI anywhere", 1.0, {0, 0, 1366, 768}, 1.0, {50, 50, 644, 580}},
        {"144 DPI on a large screen", 1.5, {0, 0, 2560, 1600}, 1.5, {50, 50, 966, 870}},
        {"144 DPI on 1366x768", 1.5, {0, 0, 1366, 768}, 768.0 / 580, {50, 0, 853, 768}},
        {"120 DPI on 1280x720", 1.25, {0, 0, 1280, 720}, 720.0 / 580, {50, 0, 799, 720}},
        {"192 DPI on 1280x800", 2.0, {0, 0, 1280, 800}, 800.0 / 580, {50, 0, 888, 800}},
        {"120 DPI with a top panel", 1.25, {0, 27, 1366, 741}, 1.25, {50, 43, 805, 725}},
        {"a second monitor to the right", 1.5, {1366, 0, 1920, 1080}, 1.5, {1366, 50, 966, 870}},
        {"Xft/DPI 2000", 2000.0 / 96, {0, 0, 1600, 1200}, 1200.0 / 580, {50, 0, 1332, 1200}},
        {"GDK_DPI_SCALE=1e9", 1e9, {0, 0, 1600, 1200}, 1200.0 / 580, {50, 0, 1332, 1200}},
        {"no work area known", 1e9, {}, kMaxLayoutScale, {50, 50, 2576, 2320}},
        {"not a number", std::nan(""), {0, 0, 1366, 768}, 1.0, {50, 50, 644, 580}},
        // Smaller than the drawn window: the layout shrinks, down to half.
        {"a screen smaller than the window", 1.5, {0, 0, 640, 480}, 480.0 / 580, {50, 0, 533, 480}},
        {"1920x1080 at GNOME's scale 2", 1.0, {0, 0, 960, 540}, 540.0 / 580, {50, 0, 600, 540}},
        {"1024x600 with a top panel", 1.0, {0, 40, 1024, 560}, 560.0 / 580, {50, 40, 622, 560}},
        {"1024x600 with a bottom panel", 1.0, {0, 0, 1024, 560}, 560.0 / 580, {50, 0, 622, 560}},
        {"a work area smaller than half the window", 1.0, {0, 0, 200, 100}, kMinLayoutScale, {0, 0, 322, 290}},
    };
    for (const Case& c : cases)
    {
        const AboutLayout layout = AboutLayout::ForDesktop(c.textScale, c.workArea);
        EXPECT_DOUBLE_EQ(layout.scale, c.scale) << c.what;
        EXPECT_EQ(layout.window, c.window) << c.what;
    }
}

// Where the frame grows with the DPI faster than a bounded layout (Windows'
// caption and borders), the client area the layout was drawn with still fits:
// the scale is bounded by the work area less the frame at the desktop's DPI,
// over the drawn size less the frame at 96 DPI.
TEST(AboutLayout, TheClientAreaFitsInsideTheFrameAtTheDesktopsDpi)
{
    struct Case
    {
        const char* what;
        double textScale;
        wxRect workArea;
        FrameSizes frame;
        double scale;
        wxRect window;
    };
    const Case cases[] = {
        {"168 DPI on 1024x600 with a taskbar", 1.75, {0, 0, 1024, 560}, {{12, 45}, {6, 28}}, 515.0 / 552,
         {50, 0, 607, 560}},
        {"120 DPI on 1280x720 with a taskbar", 1.25, {0, 0, 1280, 680}, {{8, 35}, {6, 28}}, 645.0 / 552,
         {50, 0, 753, 680}},
        {"144 DPI on a large screen: the frame scales no faster", 1.5, {0, 0, 2560, 1560}, {{9, 42}, {6, 28}},
         1.5, {50, 50, 966, 870}},
        {"no frame known", 1.25, {0, 0, 1280, 720}, {}, 720.0 / 580, {50, 0, 799, 720}},
    };
    for (const Case& c : cases)
    {
        const AboutLayout layout = AboutLayout::ForDesktop(c.textScale, c.workArea, {50, 50}, c.frame);
        EXPECT_DOUBLE_EQ(layout.scale, c.scale) << c.what;
        EXPECT_EQ(layout.window, c.window) << c.what;
        const int client = layout.window.height - c.frame.atDesktop.y;
        EXPECT_GE(client, static_cast<int>((580 - c.frame.atDrawnDpi.y) * layout.scale)) << c.what;
        EXPECT_GE(client, layout.okButton.GetBottom() + 1) << c.what;
    }
}

// A window that is open somewhere already stays there where it fits.
TEST(AboutLayout, AWindowThatFitsStaysWhereItIs)
{
    const wxRect screen(0, 0, 1920, 1080);
    EXPECT_EQ(AboutLayout::ForDesktop(1.25, screen, {700, 300}).window, wxRect(700, 300, 805, 725));
    EXPECT_EQ(AboutLayout::ForDesktop(1.5, screen, {1200, 300}).window, wxRect(954, 210, 966, 870));
}

// What Ctrl+C copies: every row exactly as shown, a failed one included.
TEST(CopiedSummary, TitleRowsAsShownAndTheAboutLine)
{
    EXPECT_EQ(CopiedSummary("Merrow Quillmark Server Helper: About",
                            {{"Merrow Quillmark Server", "Version: 14.2.0.1187 (x64)"},
                             {"Merrow Tessivo Add-on CLI", "Version: Access denied!"}},
                            "Merrow Software GmbH | Hamburg"),
              "Merrow Quillmark Server Helper: About\n"
              "Merrow Quillmark Server: Version: 14.2.0.1187 (x64)\n"
              "Merrow Tessivo Add-on CLI: Version: Access denied!\n"
              "Merrow Software GmbH | Hamburg\n");
}
