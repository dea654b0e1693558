#pragma once

#include "gui/text_fit.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

// Where the window and each of its controls sit, and the sizes its texts are
// drawn at, as a pure function of what the desktop asks for and how the
// texts measure. The table was drawn in the pixels of a 96-DPI desktop; a
// desktop that draws its text larger gets it scaled. No desktop draws its
// text four times as large as a 96-DPI one; a setting that says so is
// bounded here (and by the screen before that). A work area narrower than
// the drawn window shrinks the layout, no further than to half, and no
// further than its texts stay whole at the smallest legible size.
inline constexpr double kMaxLayoutScale = 4.0;
inline constexpr double kMinLayoutScale = 0.5;

// Below this many pixels of type size a text is no longer legible: 6 pt on
// a 96-DPI desktop.
inline constexpr double kLegiblePixels = 8.0;

// What a window's frame (caption and borders) adds to its client area, where
// the desktop draws its text, and at the 96 DPI the layout was drawn for. The
// layout's window is the outer rectangle, so the client area it was drawn
// with is its size less the frame at 96 DPI; where the frame grows faster
// than the layout (Windows' caption at a DPI the work area bounds), the
// client area would fall short of the layout's.
struct FrameSizes
{
    wxSize atDesktop;
    wxSize atDrawnDpi;
};

// The groups of texts drawn in one size each.
enum class TextGroup : std::size_t
{
    Rows,        // the module rows, names and versions
    Guidance,
    Captions,    // the group boxes' "Modules" and "Server"
    AboutLine,
    Buttons,
};
inline constexpr std::size_t kTextGroupCount = 5;

struct AboutLayout
{
    double scale = 1.0;   // of everything but the banner's height
    wxRect window{50, 50, 644, 580};
    // The banner's place, and which band of the picture drawn for the
    // layout's scale it shows: all of it where the work area holds the
    // window, else a band around the wordmark, or nothing where even the
    // wordmark would not fit.
    wxRect banner{0, 0, 644, 318};
    int bannerBandTop = 0;
    wxSize bannerPicture{644, 318};   // the whole picture at the layout's scale
    wxRect modulesBox{10, 325, 625, 80};
    wxPoint nameColumn{20, 340};
    wxPoint versionColumn{150, 340};
    int rowPitch = 24;            // from one module row's top to the next one's
    int versionRoomWidth = 475;   // from the version column to the box's inner edge
    wxRect serverBox{10, 420, 625, 85};
    wxPoint guidance{20, 440};
    wxRect startServerButton{510, 475, 120, 20};
    wxRect okButton{510, 513, 120, 23};
    int aboutLineLeft = 10;
    int aboutLineAboveBottom = 14;   // from the top of the about line to the client area's bottom
    // The point sizes each group is drawn at, as asked of the desktop's
    // font (0: not fitted yet).
    std::array<double, kTextGroupCount> pointSizes{};

    // The table at `scale` times its size, each value rounded to a pixel,
    // the whole banner above it.
    static AboutLayout Scaled(double scale);
    // The table for a desktop that asks for text `layoutScale` times as large
    // as at 96 DPI, on a monitor whose work area (what panels and docks
    // leave) is `workArea`, for a window at `origin` (it stays there where it
    // fits): scaled by `layoutScale`, but no wider than lets the whole window,
    // and the layout's client area inside the frame of `frame`, fit the work
    // area (down to `leastScale`). Where the work area is not tall enough, the
    // banner yields first: a band of it around the wordmark, then none; only
    // then is the layout scaled down to fit the height too. Moved in where
    // its place would put it partly outside. An empty work area (not known)
    // bounds nothing but the scale itself, which stays between 1 and
    // kMaxLayoutScale. Text sizes are not chosen here.
    static AboutLayout ForDesktop(double layoutScale, const wxRect& workArea, const wxPoint& origin = {50, 50},
                                  const FrameSizes& frame = {}, double leastScale = kMinLayoutScale);

    double PointSize(TextGroup group) const { return pointSizes[static_cast<std::size_t>(group)]; }
    int AboutLineTop(int clientHeight) const { return clientHeight - aboutLineAboveBottom; }
};

// The texts the layout must hold, as the window shows them.
struct AboutTexts
{
    std::vector<wxString> names;   // the module rows' names
    wxString versionSample;        // a version column's text as long as modules report
    wxString guidance;             // its lines ended by '\n'
    wxString modulesCaption;
    wxString serverCaption;
    wxString aboutLine;
    wxString startServer;          // the buttons' labels, mnemonic marks included
    wxString ok;
};

// How the window's fonts measure, at a point size as asked of the desktop's
// font: a text's extent, and the smallest button that shows a label in a
// layout `layoutScale` times its drawn size. `prepare` is told the sizes
// about to be measured, all at once, before any of them is (a font lookup
// each, which can run side by side); it may do nothing.
struct AboutMeasures
{
    MeasureText text;
    std::function<wxSize(const wxString& label, double pointSize, double layoutScale)> button;
    std::function<void(const std::vector<double>& pointSizes)> prepare = [](const std::vector<double>&) {};
};

// What the desktop asks for.
struct AboutDesktop
{
    double resolutionScale = 1.0;     // how much larger than at 96 DPI the desktop draws text
    double layoutScale = 1.0;   // the text scale times the text size's growth over its default
    double textPointSize = 9;   // the small texts' size: the desktop's font less a point
    double buttonPointSize = 10;   // the buttons': the desktop's font
    wxRect workArea;
    wxPoint origin{50, 50};
    FrameSizes frame;
};

// The layout for the desktop: the table's geometry for its scale and work
// area (ForDesktop), the module columns placed by measure (the version
// column after the widest name), and each group of texts at the size asked,
// or where its place cannot hold it there, the largest whole point size
// below at which it fits, never below the smallest legible size: where even
// that does not fit, the layout is as large as it takes, past the work area.
AboutLayout LayOutAbout(const AboutDesktop& desktop, const AboutTexts& texts, const AboutMeasures& measures);

// The smallest legible point size, in whole points, on a desktop that draws
// text `resolutionScale` times as large as at 96 DPI.
double LegiblePointSize(double resolutionScale);
