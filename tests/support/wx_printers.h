#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <ostream>

// How GoogleTest prints the toolkit's value types in a failure: as values,
// not as bytes or pointers. Found by argument-dependent lookup.
inline void PrintTo(const wxPoint& point, std::ostream* out)
{
    *out << "(" << point.x << ", " << point.y << ")";
}

inline void PrintTo(const wxSize& size, std::ostream* out)
{
    *out << size.x << " x " << size.y;
}

inline void PrintTo(const wxRect& rect, std::ostream* out)
{
    *out << "(" << rect.x << ", " << rect.y << ", " << rect.width << " x " << rect.height << ")";
}

inline void PrintTo(const wxColour& colour, std::ostream* out)
{
    if (!colour.IsOk())
        *out << "no colour";
    else
        *out << "rgb(" << int(colour.Red()) << ", " << int(colour.Green()) << ", " << int(colour.Blue()) << ")";
}
