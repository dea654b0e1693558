#include "gui/about_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
const wxSize kDrawnWindow(644, 580);
constexpr int kDrawnBannerHeight = 318;
// The band of the banner picture, at 96 DPI, that holds its wordmark
// ("MERROW", "QUILLMARK", "SERVER") with a margin; a shorter banner shows a
// band around it, centred on it where the picture allows.
constexpr int kWordmarkBandHeight = 148;
constexpr int kWordmarkMiddle = 110;
// Where there is no banner, the first box keeps this far from the top, clear
// of the painted frame.
constexpr int kTopMarginWithoutBanner = 10;
// Between a module's name and its version.
constexpr int kColumnGap = 16;
// The module rows keep this far above their box's bottom line, and at least
// this far apart beyond a line of their text.
constexpr int kClearOfBoxLine = 3;
constexpr int kRowLeading = 2;

int Scale(int value, double scale)
{
    return static_cast<int>(std::lround(value * scale));
}

wxPoint Scale(const wxPoint& point, double scale)
{
    return {Scale(point.x, scale), Scale(point.y, scale)};
}

wxRect Scale(const wxRect& rect, double scale)
{
    return {Scale(rect.x, scale), Scale(rect.y, scale), Scale(rect.width, scale), Scale(rect.height, scale)};
}

double Ratio(int room, int need)
{
    return need <= 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(room) / need;
}

// A label is this much wider than its text measures (CLabel): Wine's static
// control draws its text about 1 % wider than it measures it.
int Wider(int width)
{
    return width + (width + 49) / 50;
}

// How much larger than `extent` the room is, at the least (1 or more: it
// fits), the label's slack counted in its width.
double Slack(const wxSize& extent, const wxSize& room)
{
    return std::min(Ratio(room.x, Wider(extent.x)), Ratio(room.y, extent.y));
}

wxString LinesAfterFirst(const wxString& text)
{
    const int newline = text.Find('\n');
    return newline == wxNOT_FOUND ? wxString() : text.Mid(static_cast<std::size_t>(newline) + 1);
}

// The widest of `texts` and the tallest, at `pointSize`.
wxSize Largest(const std::vector<wxString>& texts, double pointSize, const MeasureText& measure)
{
    wxSize largest(0, 0);
    for (const wxString& text : texts)
    {
        const wxSize size = measure(text, pointSize);
        largest.x = std::max(largest.x, size.x);
        largest.y = std::max(largest.y, size.y);
    }
    return largest;
}

// The module columns at `pointSize`: the version column after the widest
// name, the rows spread down the box as far as two lines apart.
struct RowPlaces
{
    int versionColumnX;
    int versionRoomWidth;
    int pitch;
    double slack;
};

RowPlaces PlaceRows(const AboutLayout& layout, const AboutTexts& texts, double pointSize,
                    const MeasureText& measure)
{
    const double u = layout.scale;
    const wxSize names = Largest(texts.names, pointSize, measure);
    const wxSize version = measure(texts.versionSample, pointSize);
    const int line = std::max(names.y, version.y);
    const int rowRight = layout.modulesBox.GetRight() + 1 - (layout.nameColumn.x - layout.modulesBox.x);
    const int gap = Scale(kColumnGap, u);
    const int rowsRoom = layout.modulesBox.GetBottom() - Scale(kClearOfBoxLine, u) - layout.nameColumn.y;
    const int rows = static_cast<int>(texts.names.size());
    const int leastPitch = line + Scale(kRowLeading, u);
    RowPlaces places;
    places.versionColumnX = layout.nameColumn.x + Wider(names.x) + gap;
    places.versionRoomWidth = rowRight - places.versionColumnX;
    places.pitch = rows > 1 ? std::min(2 * line, (rowsRoom - line) / (rows - 1)) : 2 * line;
    places.slack = std::min(Ratio(rowRight - layout.nameColumn.x, Wider(names.x) + gap + Wider(version.x)),
                            Ratio(rowsRoom, line + (rows - 1) * leastPitch));
    return places;
}

// The least slack of every text of `group` at `pointSize`, in the places
// `layout` leaves them.
double GroupSlack(TextGroup group, const AboutLayout& layout, const AboutTexts& texts, double pointSize,
                  const AboutMeasures& measures)
{
    const double u = layout.scale;
    const MeasureText& measure = measures.text;
    switch (group)
    {
    case TextGroup::Rows:
        return PlaceRows(layout, texts, pointSize, measure).slack;
    case TextGroup::Guidance:
    {
        // The guidance may run down beside Start Server where only its first
        // line is as wide as the box and the rest ends left of the button.
        const int restWidth = Wider(measure(LinesAfterFirst(texts.guidance), pointSize).x);
        const bool besideButton = layout.guidance.x + restWidth + Scale(8, u) <= layout.startServerButton.x;
        const int bottom = besideButton ? layout.serverBox.GetBottom() - Scale(kClearOfBoxLine, u)
                                        : layout.startServerButton.y - Scale(2, u);
        return Slack(measure(texts.guidance, pointSize),
                     {layout.serverBox.GetRight() - layout.guidance.x, bottom - layout.guidance.y});
    }
    case TextGroup::Captions:
    {
        const int width = layout.modulesBox.width - 2 * (layout.nameColumn.x - layout.modulesBox.x);
        return std::min(
            Slack(measure(texts.modulesCaption, pointSize), {width, layout.nameColumn.y - layout.modulesBox.y}),
            Slack(measure(texts.serverCaption, pointSize), {width, layout.guidance.y - layout.serverBox.y}));
    }
    case TextGroup::AboutLine:
        return Slack(measure(texts.aboutLine, pointSize),
                     {layout.okButton.x - layout.aboutLineLeft, layout.aboutLineAboveBottom});
    case TextGroup::Buttons:
    {
        double slack = std::numeric_limits<double>::infinity();
        for (const auto& [label, place] : {std::pair{texts.startServer, layout.startServerButton},
                                           std::pair{texts.ok, layout.okButton}})
        {
            const wxSize need = measures.button(label, pointSize, u);
            slack = std::min({slack, Ratio(place.width, need.x), Ratio(place.height, need.y)});
        }
        return slack;
    }
    }
    return 1.0;
}

// GTK sets a control's font in whole points: below the size asked for, only
// whole points are tried, so that no size is measured that no control draws.
double WholeBelow(double size)
{
    return std::ceil(size) - 1;
}

constexpr std::array<TextGroup, kTextGroupCount> kGroups = {
    TextGroup::Rows, TextGroup::Guidance, TextGroup::Captions, TextGroup::AboutLine, TextGroup::Buttons};
}

double LegiblePointSize(double resolutionScale)
{
    return std::ceil(kLegiblePixels * 72 / (96 * std::max(1.0, resolutionScale)));
}

AboutLayout AboutLayout::Scaled(double scale)
{
    AboutLayout layout;
    layout.scale = scale;
    // The window stays where it is asked to be; only its size grows.
    layout.window.SetSize(Scale(layout.window, scale).GetSize());
    layout.banner = Scale(layout.banner, scale);
    layout.bannerPicture = layout.banner.GetSize();
    layout.modulesBox = Scale(layout.modulesBox, scale);
    layout.nameColumn = Scale(layout.nameColumn, scale);
    layout.versionColumn = Scale(layout.versionColumn, scale);
    layout.rowPitch = Scale(layout.rowPitch, scale);
    layout.versionRoomWidth = Scale(layout.versionRoomWidth, scale);
    layout.serverBox = Scale(layout.serverBox, scale);
    layout.guidance = Scale(layout.guidance, scale);
    layout.startServerButton = Scale(layout.startServerButton, scale);
    layout.okButton = Scale(layout.okButton, scale);
    layout.aboutLineLeft = Scale(layout.aboutLineLeft, scale);
    layout.aboutLineAboveBottom = Scale(layout.aboutLineAboveBottom, scale);
    return layout;
}

AboutLayout AboutLayout::ForDesktop(double layoutScale, const wxRect& workArea, const wxPoint& origin,
                                    const FrameSizes& frame, double leastScale)
{
    const wxSize drawnClient = kDrawnWindow - frame.atDrawnDpi;
    // What lies below the banner: the outer height of the window's share and
    // the client height the layout was drawn with.
    const int drawnBody = kDrawnWindow.y - kDrawnBannerHeight;
    const int drawnClientBody = drawnClient.y - kDrawnBannerHeight;
    // NaN and anything below 96 DPI give the layout as drawn.
    double scale = layoutScale > 1.0 ? std::min(layoutScale, kMaxLayoutScale) : 1.0;
    bool bounded = false;   // by the work area, which the window then fits to the pixel
    if (!workArea.IsEmpty())
    {
        const auto fits = [](int room, int drawnSize) { return static_cast<double>(room) / std::max(1, drawnSize); };
        const double fitting =
            std::min({fits(workArea.width, kDrawnWindow.x), fits(workArea.width - frame.atDesktop.x, drawnClient.x),
                      fits(workArea.height, drawnBody + kTopMarginWithoutBanner),
                      fits(workArea.height - frame.atDesktop.y, drawnClientBody + kTopMarginWithoutBanner)});
        bounded = fitting <= scale;
        scale = std::min(scale, fitting);
        if (scale < std::max(kMinLayoutScale, leastScale))
        {
            scale = std::max(kMinLayoutScale, leastScale);
            bounded = false;
        }
    }
    AboutLayout layout = Scaled(scale);
    // Where the frame is larger than the layout's share of it, the window
    // grows by the difference, so that its client area is the layout's.
    const int wholeBanner = layout.banner.height;
    const int body = std::max(layout.window.height, Scale(drawnClient.y, scale) + frame.atDesktop.y) - wholeBanner;
    int width = std::max(layout.window.width, Scale(drawnClient.x, scale) + frame.atDesktop.x);
    int banner = wholeBanner;
    if (!workArea.IsEmpty())
    {
        // Rounding must not make the window a pixel larger than the work area.
        if (bounded)
            width = std::min(width, workArea.width);
        const int room = workArea.height - body;
        if (room < wholeBanner)
            banner = room >= Scale(kWordmarkBandHeight, scale) ? room : 0;
    }
    const int top = banner > 0 ? banner : Scale(kTopMarginWithoutBanner, scale);
    layout.banner.height = banner;
    layout.bannerBandTop = std::clamp(Scale(kWordmarkMiddle, scale) - banner / 2, 0, wholeBanner - banner);
    const wxPoint down(0, top - wholeBanner);
    for (wxRect* rect : {&layout.modulesBox, &layout.serverBox, &layout.startServerButton, &layout.okButton})
        rect->Offset(down);
    for (wxPoint* point : {&layout.nameColumn, &layout.versionColumn, &layout.guidance})
        *point += down;
    layout.window = wxRect(origin, wxSize(width, top + body));
    if (!workArea.IsEmpty())
    {
        wxRect& window = layout.window;
        if (bounded)
            window.height = std::min(window.height, workArea.height);
        window.x = std::max(workArea.x, std::min(window.x, workArea.GetRight() + 1 - window.width));
        window.y = std::max(workArea.y, std::min(window.y, workArea.GetBottom() + 1 - window.height));
    }
    return layout;
}

namespace
{
// Each group of texts at the size asked, or the largest whole point size
// below it at which it fits `layout`, no smaller than `legible`. Returns how
// much of its room the tightest group at that least size has (below 1: the
// layout is too small for it).
double FitTexts(AboutLayout& layout, const std::array<double, kTextGroupCount>& asked, double legible,
                const AboutTexts& texts, const AboutMeasures& measures)
{
    // Every group measured where it is asked for, then each size that the
    // measures there point to, all asked for at once.
    std::array<double, kTextGroupCount> estimates{};
    std::vector<double> toPrepare;
    for (TextGroup group : kGroups)
    {
        const std::size_t i = static_cast<std::size_t>(group);
        const double slack = GroupSlack(group, layout, texts, asked[i], measures);
        estimates[i] =
            slack >= 1.0 ? asked[i] : std::max(legible, std::min(WholeBelow(asked[i]), std::floor(asked[i] * slack)));
        // The whole size above the estimate is asked for with it: the fit
        // below tries it, where the extents grow less than the size.
        if (estimates[i] != asked[i])
            toPrepare.push_back(estimates[i]);
        if (estimates[i] != asked[i] && std::floor(estimates[i]) + 1 < asked[i])
            toPrepare.push_back(std::floor(estimates[i]) + 1);
    }
    std::sort(toPrepare.begin(), toPrepare.end());
    toPrepare.erase(std::unique(toPrepare.begin(), toPrepare.end()), toPrepare.end());
    if (!toPrepare.empty())
        measures.prepare(toPrepare);

    double leastSlack = std::numeric_limits<double>::infinity();
    for (TextGroup group : kGroups)
    {
        const std::size_t i = static_cast<std::size_t>(group);
        const auto fits = [&](double size) { return GroupSlack(group, layout, texts, size, measures) >= 1.0; };
        double size = estimates[i];
        if (size != asked[i])
        {
            while (size > legible && !fits(size))
                size = std::max(legible, WholeBelow(size));
            // An estimate can fall short where the extents grow less than
            // the size: the larger whole sizes below the one asked are tried.
            while (std::floor(size) + 1 < asked[i] && fits(std::floor(size) + 1))
                size = std::floor(size) + 1;
        }
        if (size == legible)
            leastSlack = std::min(leastSlack, GroupSlack(group, layout, texts, size, measures));
        layout.pointSizes[i] = size;
    }
    return leastSlack;
}
}

AboutLayout LayOutAbout(const AboutDesktop& desktop, const AboutTexts& texts, const AboutMeasures& measures)
{
    const double legible = LegiblePointSize(desktop.resolutionScale);
    std::array<double, kTextGroupCount> asked{};
    for (TextGroup group : kGroups)
        asked[static_cast<std::size_t>(group)] =
            std::max(legible, group == TextGroup::Buttons ? desktop.buttonPointSize : desktop.textPointSize);
    const auto layoutAtLeast = [&desktop](double leastScale) {
        return AboutLayout::ForDesktop(desktop.layoutScale, desktop.workArea, desktop.origin, desktop.frame,
                                       leastScale);
    };

    AboutLayout layout = layoutAtLeast(kMinLayoutScale);
    const double leastSlack = FitTexts(layout, asked, legible, texts, measures);
    if (leastSlack < 1.0)
    {
        // Too small a work area for some text at the smallest legible size:
        // the layout is made the least that holds every text at that size,
        // larger than the work area.
        const auto holds = [&](double scale) {
            const AboutLayout at = layoutAtLeast(scale);
            return std::all_of(kGroups.begin(), kGroups.end(), [&](TextGroup group) {
                return GroupSlack(group, at, texts, legible, measures) >= 1.0;
            });
        };
        double tooSmall = layout.scale, large = std::min(kMaxLayoutScale, layout.scale / leastSlack);
        while (!holds(large) && large < kMaxLayoutScale)
            large = std::min(kMaxLayoutScale, large * 1.1);
        for (int step = 0; step < 12; ++step)
        {
            const double middle = (tooSmall + large) / 2;
            (holds(middle) ? large : tooSmall) = middle;
        }
        layout = layoutAtLeast(large);
        FitTexts(layout, asked, legible, texts, measures);
    }

    const RowPlaces rows = PlaceRows(layout, texts, layout.PointSize(TextGroup::Rows), measures.text);
    layout.versionColumn.x = rows.versionColumnX;
    layout.versionRoomWidth = rows.versionRoomWidth;
    layout.rowPitch = rows.pitch;
    return layout;
}
