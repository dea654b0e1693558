#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>

// The size a text takes at a point size, as the toolkit draws it.
using MeasureText = std::function<wxSize(const wxString& text, double pointSize)>;

// `text` as it is drawn in `width`: whole where it fits, else its longest
// beginning that fits with an ellipsis after it (a space before the ellipsis
// dropped). For a one-line text longer than its room: a version, the about
// line where a renderer measures it wider than the layout did.
wxString EndEllipsizedToWidth(const wxString& text, int width, const std::function<int(const wxString&)>& widthOf);
