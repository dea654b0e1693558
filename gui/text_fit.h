#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <vector>

// A text and the most room its place in the fixed layout leaves it.
struct TextPlace
{
    wxString text;
    wxSize room;
};

// The size a text takes at a point size, as the toolkit draws it.
using MeasureText = std::function<wxSize(const wxString& text, double pointSize)>;

bool TextsFit(const std::vector<TextPlace>& places, double pointSize, const MeasureText& measure);

// The layout's pixel positions were drawn for a small classic dialog font;
// today's desktop fonts are larger. The result is `preferred` when every text
// fits there, else the largest whole point size below it at which they all
// fit; the fitting goes no lower than `floor`, below which text is no longer
// legible (there a text may still not fit).
//
// Every size measured costs a font load, which on a desktop with many fonts
// is most of the helper's start-up: the size is estimated from the texts'
// extents at `preferred` (they grow almost linearly with the size) and
// confirmed with one measure at the estimate, which is the size then drawn.
// Only where the estimate was too large is a smaller size measured.
double FittingPointSize(const std::vector<TextPlace>& places, double preferred, double floor,
                        const MeasureText& measure);

// The estimate FittingPointSize confirms: `preferred` where every text fits
// there, else the size the texts' extents at `preferred` point to, whole
// points below it (no lower than `floor`). Measures at `preferred` only, so
// that the sizes of several groups can be asked for together before any is
// confirmed.
double EstimatedPointSize(const std::vector<TextPlace>& places, double preferred, double floor,
                          const MeasureText& measure);

// FittingPointSize's second half: the size that `estimate` (what
// EstimatedPointSize gave for the same places) is confirmed as, measuring
// nothing at `preferred` again.
double ConfirmedPointSize(const std::vector<TextPlace>& places, double estimate, double preferred, double floor,
                          const MeasureText& measure);

// `text` as it is drawn in `width`: whole where it fits, else its longest
// beginning that fits with an ellipsis after it (a space before the ellipsis
// dropped). For a one-line text that even the smallest legible size leaves
// wider than its room.
wxString EndEllipsizedToWidth(const wxString& text, int width, const std::function<int(const wxString&)>& widthOf);
