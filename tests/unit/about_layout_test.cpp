#include "gui/about_gui.h"

#include "wx_printers.h"

#include <gtest/gtest.h>

#include <wx/tokenzr.h>

#include <cmath>
#include <map>
#include <set>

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
        wxRect okButton;
        int aboutLineAboveBottom;
    };
    const Case cases[] = {
        {1.25, {50, 50, 805, 725}, {13, 406, 781, 100}, {638, 641, 150, 29}, 18},
        {1.5, {50, 50, 966, 870}, {15, 488, 938, 120}, {765, 770, 180, 35}, 21},
        {2.0, {50, 50, 1288, 1160}, {20, 650, 1250, 160}, {1020, 1026, 240, 46}, 28},
    };
    for (const Case& c : cases)
    {
        const AboutLayout layout = AboutLayout::Scaled(c.scale);
        EXPECT_EQ(layout.window, c.window) << c.scale;
        EXPECT_EQ(layout.modulesBox, c.modulesBox) << c.scale;
        EXPECT_EQ(layout.okButton, c.okButton) << c.scale;
        EXPECT_EQ(layout.aboutLineAboveBottom, c.aboutLineAboveBottom) << c.scale;
        EXPECT_EQ(layout.banner.GetSize(), wxSize(static_cast<int>(644 * c.scale + 0.5),
                                                  static_cast<int>(318 * c.scale + 0.5)))
            << c.scale;
    }
}

// The window fits the work area of its monitor. Its width bounds the scale
// (the frame included: the layout's window is the outer rectangle); its
// height is taken from the banner first, a band around the wordmark, then
// none, and only then from the scale. The window moves in where (50, 50)
// would push it out. Where the full scale fits, nothing changes.
TEST(AboutLayout, FitsTheWorkAreaOfItsMonitor)
{
    struct Case
    {
        const char* what;
        double layoutScale;
        wxRect workArea;
        double scale;
        wxRect window;
        int bannerHeight;
    };
    const Case cases[] = {
        {"96 DPI anywhere", 1.0, {0, 0, 1366, 768}, 1.0, {50, 50, 644, 580}, 318},
        {"144 DPI on a large screen", 1.5, {0, 0, 2560, 1600}, 1.5, {50, 50, 966, 870}, 477},
        {"144 DPI on 1366x768: a band of the banner", 1.5, {0, 0, 1366, 768}, 1.5, {50, 0, 966, 768}, 375},
        {"120 DPI on 1280x720", 1.25, {0, 0, 1280, 720}, 1.25, {50, 0, 805, 720}, 393},
        {"192 DPI on 1280x800: the width bounds, no room for the wordmark", 2.0, {0, 0, 1280, 800},
         1280.0 / 644, {0, 50, 1280, 541}, 0},
        {"120 DPI with a top panel", 1.25, {0, 27, 1366, 741}, 1.25, {50, 43, 805, 725}, 398},
        {"a second monitor to the right", 1.5, {1366, 0, 1920, 1080}, 1.5, {1366, 50, 966, 870}, 477},
        {"Xft/DPI 2000", 2000.0 / 96, {0, 0, 1600, 1200}, 1600.0 / 644, {0, 0, 1600, 1200}, 549},
        {"no work area known", 1e9, {}, kMaxLayoutScale, {50, 50, 2576, 2320}, 1272},
        {"not a number", std::nan(""), {0, 0, 1366, 768}, 1.0, {50, 50, 644, 580}, 318},
        {"640x480", 1.0, {0, 0, 640, 480}, 640.0 / 644, {0, 0, 640, 480}, 220},
        {"1920x1080 at GNOME's scale 2", 1.0, {0, 0, 960, 540}, 1.0, {50, 0, 644, 540}, 278},
        {"1024x600 with a top panel", 1.0, {0, 40, 1024, 560}, 1.0, {50, 40, 644, 560}, 298},
        {"1024x600 with a 200 px top panel", 1.0, {0, 200, 1024, 400}, 1.0, {50, 200, 644, 272}, 0},
        {"a work area smaller than half the window", 1.0, {0, 0, 200, 100}, kMinLayoutScale, {0, 0, 322, 136}, 0},
    };
    for (const Case& c : cases)
    {
        const AboutLayout layout = AboutLayout::ForDesktop(c.layoutScale, c.workArea);
        EXPECT_DOUBLE_EQ(layout.scale, c.scale) << c.what;
        EXPECT_EQ(layout.window, c.window) << c.what;
        EXPECT_EQ(layout.banner.height, c.bannerHeight) << c.what;
        EXPECT_EQ(layout.banner.width, static_cast<int>(std::lround(644 * layout.scale))) << c.what;
    }
}

// The band of the banner a shorter one shows keeps the wordmark whole: it is
// centred on it where the picture allows.
TEST(AboutLayout, AShorterBannerShowsTheWordmark)
{
    const AboutLayout layout = AboutLayout::ForDesktop(1.0, {0, 0, 1024, 432});
    ASSERT_EQ(layout.banner.height, 170);
    EXPECT_EQ(layout.bannerPicture, wxSize(644, 318));
    EXPECT_EQ(layout.bannerBandTop, 110 - 85);
    // The wordmark's letters lie between 48 and 172 in the picture.
    EXPECT_LE(layout.bannerBandTop, 48);
    EXPECT_GE(layout.bannerBandTop + layout.banner.height, 172);
    EXPECT_EQ(layout.modulesBox.y, 170 + 7);
    EXPECT_EQ(layout.window.height, 432);
}

// Where the frame grows with the DPI faster than a bounded layout (Windows'
// caption and borders), the client area still holds the layout: the scale is
// bounded by the work area less the frame at the desktop's DPI, over the
// drawn size less the frame at 96 DPI.
TEST(AboutLayout, TheClientAreaFitsInsideTheFrameAtTheDesktopsDpi)
{
    struct Case
    {
        const char* what;
        double layoutScale;
        wxRect workArea;
        FrameSizes frame;
        double scale;
        wxRect window;
    };
    const Case cases[] = {
        {"168 DPI on 1024x600 with a taskbar", 1.75, {0, 0, 1024, 560}, {{12, 45}, {6, 28}}, 1012.0 / 638,
         {0, 50, 1024, 433}},
        {"120 DPI on 1280x720 with a taskbar", 1.25, {0, 0, 1280, 680}, {{8, 35}, {6, 28}}, 1.25,
         {50, 0, 806, 680}},
        {"144 DPI on a large screen: the frame scales no faster", 1.5, {0, 0, 2560, 1560}, {{9, 42}, {6, 28}},
         1.5, {50, 50, 966, 870}},
        {"no frame known", 1.25, {0, 0, 1280, 720}, {}, 1.25, {50, 0, 805, 720}},
    };
    for (const Case& c : cases)
    {
        const AboutLayout layout = AboutLayout::ForDesktop(c.layoutScale, c.workArea, {50, 50}, c.frame);
        EXPECT_DOUBLE_EQ(layout.scale, c.scale) << c.what;
        EXPECT_EQ(layout.window, c.window) << c.what;
        const int client = layout.window.height - c.frame.atDesktop.y;
        EXPECT_GE(client, layout.okButton.GetBottom() + 1 + layout.aboutLineAboveBottom / 2) << c.what;
        EXPECT_GE(layout.window.width - c.frame.atDesktop.x, layout.okButton.GetRight() + 1) << c.what;
    }
}

// A window that is open somewhere already stays there where it fits.
TEST(AboutLayout, AWindowThatFitsStaysWhereItIs)
{
    const wxRect screen(0, 0, 1920, 1080);
    EXPECT_EQ(AboutLayout::ForDesktop(1.25, screen, {700, 300}).window, wxRect(700, 300, 805, 725));
    EXPECT_EQ(AboutLayout::ForDesktop(1.5, screen, {1200, 300}).window, wxRect(954, 210, 966, 870));
}

namespace
{
// A face as a desktop's font measures: so many pixels of width a character
// and of height a line for each point at 96 DPI, from Pango's measures of
// the window's texts at 9 pt.
struct Face
{
    const char* name;
    double defaultPoints;   // the desktop's default size of it
    double widthPerPoint;
    double linePerPoint;
};
const Face kFaces[] = {
    {"Sans (Noto Sans)", 10, 0.68, 1.89},
    {"DejaVu Sans", 10, 0.72, 1.67},
    {"Cantarell", 11, 0.66, 1.67},
};

wxSize Extent(const Face& face, double resolutionScale, const wxString& text, double pointSize)
{
    std::size_t longest = 0, lines = 0;
    wxStringTokenizer split(text, "\n", wxTOKEN_RET_EMPTY_ALL);
    while (split.HasMoreTokens())
    {
        longest = std::max(longest, split.GetNextToken().length());
        ++lines;
    }
    const double points = pointSize * resolutionScale;
    return {static_cast<int>(std::ceil(static_cast<double>(longest) * face.widthPerPoint * points)),
            static_cast<int>(std::ceil(static_cast<double>(lines) * face.linePerPoint * points))};
}

const AboutTexts& Texts()
{
    static const AboutTexts texts{ModuleDisplayNames(),
                                  "Version: 00.00.0000.0000 (x64) [IB]",
                                  kGuidanceText,
                                  "Modules",
                                  "Server",
                                  kAboutLine,
                                  "Start Server",
                                  "&OK"};
    return texts;
}

struct Desktop
{
    const Face* face;
    double resolutionScale;
    double fontPoints;
    wxRect workArea;
    FrameSizes frame;
};

AboutLayout LayOut(const Desktop& d)
{
    AboutDesktop desktop;
    desktop.resolutionScale = d.resolutionScale;
    desktop.layoutScale = d.resolutionScale * std::max(1.0, d.fontPoints / d.face->defaultPoints);
    desktop.textPointSize = d.fontPoints - 1;
    desktop.buttonPointSize = d.fontPoints;
    desktop.workArea = d.workArea;
    desktop.frame = d.frame;
    AboutMeasures measures;
    measures.text = [&d](const wxString& text, double pointSize) {
        return Extent(*d.face, d.resolutionScale, text, pointSize);
    };
    measures.button = [&d](const wxString& label, double pointSize, double layoutScale) {
        wxString text = label;
        text.Replace("&", "");
        const wxSize extent = Extent(*d.face, d.resolutionScale, text, pointSize);
        return wxSize(extent.x + static_cast<int>(std::lround(8 * layoutScale)),
                      extent.y + static_cast<int>(std::lround(2 * layoutScale)));
    };
    return LayOutAbout(desktop, Texts(), measures);
}

// The pixel size a group is drawn at.
double Pixels(const AboutLayout& layout, TextGroup group, double resolutionScale)
{
    return layout.PointSize(group) * resolutionScale * 96 / 72;
}

int Wider(int width)
{
    return width + (width + 49) / 50;
}

// Every rule a person reading the window relies on: each text legible and no
// larger than asked, each whole inside its control and place, no two
// controls on each other, the window inside the work area.
void ExpectWholeAndApart(const Desktop& d, const AboutLayout& layout, const std::string& what)
{
    SCOPED_TRACE(what);
    const auto extent = [&](const wxString& text, TextGroup group) {
        return Extent(*d.face, d.resolutionScale, text, layout.PointSize(group));
    };
    for (std::size_t i = 0; i < kTextGroupCount; ++i)
    {
        const auto group = static_cast<TextGroup>(i);
        EXPECT_GE(Pixels(layout, group, d.resolutionScale), kLegiblePixels - 1e-9) << i;
        const double asked = group == TextGroup::Buttons ? d.fontPoints : d.fontPoints - 1;
        EXPECT_LE(layout.PointSize(group), std::max(asked, LegiblePointSize(d.resolutionScale))) << i;
    }
    const int clientWidth = layout.window.width - d.frame.atDesktop.x;
    const int clientHeight = layout.window.height - d.frame.atDesktop.y;
    const wxRect client(0, 0, clientWidth, clientHeight);
    const double u = layout.scale;
    const int margin = std::max(2, static_cast<int>(std::lround(2 * u)));

    // The rows: one line each, the versions after the widest name, inside
    // the Modules box and clear of its lines, apart from each other.
    const wxRect box = layout.modulesBox;
    const wxRect inside(box.x + margin, box.y, box.width - 2 * margin, box.height - margin);
    std::vector<wxRect> rows;
    for (std::size_t row = 0; row < Texts().names.size(); ++row)
    {
        const int top = layout.nameColumn.y + static_cast<int>(row) * layout.rowPitch;
        const wxSize name = extent(Texts().names[row], TextGroup::Rows);
        const wxSize version = extent(Texts().versionSample, TextGroup::Rows);
        const wxRect nameRect(layout.nameColumn.x, top, Wider(name.x), name.y);
        const wxRect versionRect(layout.versionColumn.x, top, Wider(version.x), version.y);
        EXPECT_LT(nameRect.GetRight(), versionRect.x) << row;
        EXPECT_LE(versionRect.width, layout.versionRoomWidth) << row;
        EXPECT_TRUE(inside.Contains(nameRect) && inside.Contains(versionRect))
            << row << " " << testing::PrintToString(versionRect) << " in " << testing::PrintToString(inside);
        for (const wxRect& above : rows)
            EXPECT_FALSE(above.Intersects(nameRect)) << row;
        rows.push_back(nameRect);
    }
    EXPECT_GE(layout.rowPitch, rows.front().height);
    // The captions above the boxes' first texts.
    EXPECT_LE(extent(Texts().modulesCaption, TextGroup::Captions).y, layout.nameColumn.y - box.y);
    EXPECT_LE(extent(Texts().serverCaption, TextGroup::Captions).y, layout.guidance.y - layout.serverBox.y);

    // The guidance inside the Server box, not under Start Server.
    const wxSize guidance = extent(Texts().guidance, TextGroup::Guidance);
    const wxRect guidanceRect(layout.guidance, wxSize(Wider(guidance.x), guidance.y));
    EXPECT_TRUE(layout.serverBox.Contains(guidanceRect)) << testing::PrintToString(guidanceRect);
    const int firstLine = extent("X", TextGroup::Guidance).y;
    const wxRect firstLineRect(layout.guidance, wxSize(guidanceRect.width, firstLine));
    EXPECT_FALSE(firstLineRect.Intersects(layout.startServerButton));

    // The buttons whole, their labels inside, all inside the client area.
    for (const auto& [label, button] : {std::pair{Texts().startServer, layout.startServerButton},
                                        std::pair{Texts().ok, layout.okButton}})
    {
        wxString text = label;
        text.Replace("&", "");
        const wxSize need = extent(text, TextGroup::Buttons) +
                            wxSize(static_cast<int>(std::lround(8 * u)), static_cast<int>(std::lround(2 * u)));
        EXPECT_LE(need.x, button.width) << label;
        EXPECT_LE(need.y, button.height) << label;
        EXPECT_TRUE(client.Contains(button)) << label << " " << testing::PrintToString(button);
    }
    // The about line on the client area's bottom, left of OK.
    const wxSize about = extent(Texts().aboutLine, TextGroup::AboutLine);
    const wxRect aboutRect(layout.aboutLineLeft, layout.AboutLineTop(clientHeight), Wider(about.x), about.y);
    EXPECT_TRUE(client.Contains(aboutRect)) << testing::PrintToString(aboutRect);
    EXPECT_LE(aboutRect.GetRight(), layout.okButton.x) << testing::PrintToString(aboutRect);

    // No two controls on each other.
    const std::vector<wxRect> controls = {layout.banner, layout.modulesBox, layout.serverBox, layout.okButton};
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(controls[i].Intersects(controls[j])) << i << " " << j;
    EXPECT_TRUE(layout.serverBox.Contains(layout.startServerButton));
    EXPECT_TRUE(client.Contains(layout.modulesBox) && client.Contains(layout.serverBox));

    // The window inside the work area, but where a text at the smallest
    // legible size needs more: then at the work area's top left corner.
    if (!d.workArea.IsEmpty() && !d.workArea.Contains(layout.window))
    {
        if (layout.window.width > d.workArea.width)
        {
            EXPECT_EQ(layout.window.x, d.workArea.x);
        }
        if (layout.window.height > d.workArea.height)
        {
            EXPECT_EQ(layout.window.y, d.workArea.y);
        }
        EXPECT_TRUE(d.workArea.Contains(layout.window.GetPosition()));
        bool atLeast = false;
        for (std::size_t i = 0; i < kTextGroupCount; ++i)
            atLeast = atLeast || layout.PointSize(static_cast<TextGroup>(i)) == LegiblePointSize(d.resolutionScale);
        EXPECT_TRUE(atLeast) << testing::PrintToString(layout.window);
    }
}

// The work areas of the screens people have, in the pixels the toolkit
// lays out in (GDK_SCALE=2 halves them).
const std::pair<const char*, wxRect> kWorkAreas[] = {
    {"640x480", {0, 0, 640, 480}},
    {"800x480 with a 48 px panel", {0, 0, 800, 432}},
    {"640x360", {0, 0, 640, 360}},
    {"1024x600 with a 200 px top panel", {0, 200, 1024, 400}},
    {"1024x600 with a taskbar", {0, 0, 1024, 560}},
    {"1366x768", {0, 0, 1366, 768}},
    {"1366x768 at GDK_SCALE=2", {0, 0, 683, 384}},
    {"1920x1080 at GDK_SCALE=2", {0, 0, 960, 540}},
    {"1920x1080 at GDK_SCALE=2 with a 64 px top panel", {0, 32, 960, 508}},
    {"1920x1080", {0, 0, 1920, 1080}},
};
}

// Over the faces, text sizes, resolutions and work areas people have, every
// text is legible, whole and apart from the others, and the window fits.
TEST(AboutLayout, EveryTextWholeAndApartOnEveryScreen)
{
    const double textScales[] = {1.0, 1.25, 1.5, 1.75, 2.0, 3.0};
    const double fontSizes[] = {1, 6, 8, 10, 11, 12, 14, 16, 20, 24};
    for (const Face& face : kFaces)
        for (const auto& [screen, workArea] : kWorkAreas)
            for (double resolutionScale : textScales)
                for (double points : fontSizes)
                {
                    const Desktop desktop{&face, resolutionScale, points, workArea, {}};
                    ExpectWholeAndApart(desktop, LayOut(desktop),
                                        std::string(face.name) + " " + std::to_string(points) + " pt x" +
                                            std::to_string(resolutionScale) + " on " + screen);
                }
}

// Windows' frame grows with the DPI: at 168 to 288 DPI on a 1024x600 taskbar
// desktop the controls still keep inside the client area.
TEST(AboutLayout, EveryTextWholeInsideWindowsFrameAtItsDpi)
{
    for (double dpi : {96.0, 144.0, 168.0, 192.0, 240.0, 288.0})
    {
        const double resolutionScale = dpi / 96;
        const FrameSizes frame{{static_cast<int>(6 * resolutionScale), static_cast<int>(std::lround(28 * resolutionScale))},
                               {6, 28}};
        for (double points : {9.0, 18.0})
        {
            const Desktop desktop{&kFaces[0], resolutionScale, points, {0, 0, 1024, 560}, frame};
            ExpectWholeAndApart(desktop, LayOut(desktop), std::to_string(dpi) + " DPI, " + std::to_string(points));
        }
    }
}

// A larger text setting never gives smaller text: on one screen every text's
// drawn size grows or stays as the desktop's font grows, and as its DPI
// grows, to the whole point that GTK draws a font in (a point of a larger
// DPI is more pixels).
TEST(AboutLayout, ALargerTextSettingNeverGivesSmallerText)
{
    for (const Face& face : kFaces)
        for (const auto& [screen, workArea] : kWorkAreas)
        {
            std::map<std::size_t, double> last;
            const auto expectNoSmaller = [&](const Desktop& d, const std::string& what) {
                const AboutLayout layout = LayOut(d);
                const double onePoint = d.resolutionScale * 96 / 72;
                for (std::size_t i = 0; i < kTextGroupCount; ++i)
                {
                    const double pixels = Pixels(layout, static_cast<TextGroup>(i), d.resolutionScale);
                    EXPECT_GT(pixels, last[i] - onePoint + 1e-9)
                        << face.name << " on " << screen << ", " << what << ", " << i;
                    last[i] = pixels;
                }
            };
            for (double points = 1; points <= 30; points += 1)
            {
                const AboutLayout smaller = LayOut({&face, 1.0, points - 1, workArea, {}});
                const AboutLayout larger = LayOut({&face, 1.0, points, workArea, {}});
                for (std::size_t i = 0; i < kTextGroupCount; ++i)
                    EXPECT_GE(larger.pointSizes[i], smaller.pointSizes[i])
                        << face.name << " on " << screen << ", " << points << " pt, " << i;
            }
            last.clear();
            for (double resolutionScale = 1; resolutionScale <= 3; resolutionScale += 0.125)
                expectNoSmaller({&face, resolutionScale, face.defaultPoints, workArea, {}}, "x" + std::to_string(resolutionScale));
        }
}

// The banner yields before any text does: where the layout is smaller than
// asked, the work area's width bounds it, or the banner is gone already.
TEST(AboutLayout, TheBannerYieldsBeforeTheText)
{
    for (const auto& [screen, workArea] : kWorkAreas)
        for (double points : {10.0, 14.0, 16.0, 20.0, 24.0})
        {
            const Desktop desktop{&kFaces[0], 1.0, points, workArea, {}};
            const AboutLayout layout = LayOut(desktop);
            const double asked = points / 10;
            const double widthBound = static_cast<double>(workArea.width) / 644;
            if (layout.scale < asked - 1e-9)
            {
                EXPECT_TRUE(layout.banner.height == 0 || std::abs(layout.scale - widthBound) < 1e-9)
                    << screen << " " << points << ": " << layout.scale << ", banner " << layout.banner.height;
            }
            // The rows at the size asked wherever the layout is as large as asked.
            if (layout.scale >= asked - 1e-9)
            {
                EXPECT_EQ(layout.PointSize(TextGroup::Rows), points - 1) << screen << " " << points;
            }
        }
}

// Where it fits, the window is as drawn: 644 x 580 at (50, 50) with the whole
// banner, at the desktops' default fonts.
TEST(AboutLayout, AtTheDefaultFontsTheWindowIsAsDrawn)
{
    const AboutLayout drawn;
    for (const Face& face : kFaces)
    {
        const AboutLayout layout = LayOut({&face, 1.0, face.defaultPoints, {0, 0, 1920, 1080}, {}});
        EXPECT_EQ(layout.window, drawn.window) << face.name;
        EXPECT_EQ(layout.banner, drawn.banner) << face.name;
        EXPECT_EQ(layout.modulesBox, drawn.modulesBox) << face.name;
        EXPECT_EQ(layout.serverBox, drawn.serverBox) << face.name;
        EXPECT_EQ(layout.startServerButton, drawn.startServerButton) << face.name;
        EXPECT_EQ(layout.okButton, drawn.okButton) << face.name;
        EXPECT_EQ(layout.PointSize(TextGroup::Rows), face.defaultPoints - 1) << face.name;
    }
}

// On a work area smaller than the smallest window that holds every text at
// the legible size, the texts stay legible and whole: the window is larger
// than the work area, at its top left corner.
TEST(AboutLayout, TextsStayLegibleOnAWorkAreaTooSmallForThem)
{
    const Desktop desktop{&kFaces[0], 1.0, 10, {0, 0, 320, 200}, {}};
    const AboutLayout layout = LayOut(desktop);
    for (std::size_t i = 0; i < kTextGroupCount; ++i)
        EXPECT_GE(Pixels(layout, static_cast<TextGroup>(i), 1.0), kLegiblePixels - 1e-9) << i;
    EXPECT_EQ(layout.window.GetPosition(), wxPoint(0, 0));
    EXPECT_GT(layout.window.width, 320);
    Desktop unbounded = desktop;
    unbounded.workArea = wxRect();
    ExpectWholeAndApart(unbounded, layout, "320x200");
}

// Each size measured is a font lookup, most of a start's cost: where the
// texts fit, only the sizes asked for are measured, and where a group must
// be smaller, its estimate is asked for once, with the others', before it is
// measured; nothing below it is tried unless it does not fit.
TEST(AboutLayout, MeasuresTheSizesAskedAndEachEstimateOnly)
{
    for (const Face& face : kFaces)
    {
        const Desktop d{&face, 1.0, face.defaultPoints, {0, 0, 1920, 1080}, {}};
        std::set<double> measured;
        std::vector<std::vector<double>> prepared;
        AboutDesktop desktop;
        desktop.textPointSize = d.fontPoints - 1;
        desktop.buttonPointSize = d.fontPoints;
        desktop.workArea = d.workArea;
        AboutMeasures measures;
        measures.text = [&](const wxString& text, double pointSize) {
            measured.insert(pointSize);
            return Extent(face, 1.0, text, pointSize);
        };
        measures.button = [&](const wxString& label, double pointSize, double) {
            measured.insert(pointSize);
            return Extent(face, 1.0, label, pointSize) + wxSize(8, 2);
        };
        measures.prepare = [&](const std::vector<double>& sizes) { prepared.push_back(sizes); };
        const AboutLayout layout = LayOutAbout(desktop, Texts(), measures);
        std::set<double> expected = {d.fontPoints - 1, d.fontPoints};
        for (const std::vector<double>& sizes : prepared)
            expected.insert(sizes.begin(), sizes.end());
        EXPECT_LE(prepared.size(), 1u) << face.name;
        EXPECT_EQ(measured, expected) << face.name;
        for (std::size_t i = 0; i < kTextGroupCount; ++i)
            EXPECT_TRUE(measured.count(layout.pointSizes[i])) << face.name << " " << i;
    }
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
