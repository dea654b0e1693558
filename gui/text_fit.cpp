#include "gui/text_fit.h"

#include <algorithm>
#include <cmath>

bool TextsFit(const std::vector<TextPlace>& places, double pointSize, const MeasureText& measure)
{
    for (const TextPlace& place : places)
    {
        const wxSize size = measure(place.text, pointSize);
        if (size.x > place.room.x || size.y > place.room.y)
            return false;
    }
    return true;
}

namespace
{
// How much smaller than at `preferred` the texts must be to fit: 1 where
// they fit there.
double Shrink(const std::vector<TextPlace>& places, double preferred, const MeasureText& measure)
{
    double shrink = 1.0;
    for (const TextPlace& place : places)
    {
        const wxSize size = measure(place.text, preferred);
        if (size.x > place.room.x)
            shrink = std::min(shrink, static_cast<double>(place.room.x) / size.x);
        if (size.y > place.room.y)
            shrink = std::min(shrink, static_cast<double>(place.room.y) / size.y);
    }
    return shrink;
}

// Whole points below the preferred size: GTK sets a control's font in whole
// points, so a finer step would measure text that no control draws.
double EstimateBelow(double preferred, double shrink, double floor)
{
    return std::max(std::min(std::ceil(preferred - 1), std::floor(preferred * shrink)), std::min(preferred, floor));
}
}

double EstimatedPointSize(const std::vector<TextPlace>& places, double preferred, double floor,
                          const MeasureText& measure)
{
    const double shrink = Shrink(places, preferred, measure);
    return shrink >= 1.0 ? preferred : EstimateBelow(preferred, shrink, floor);
}

double ConfirmedPointSize(const std::vector<TextPlace>& places, double estimate, double preferred, double floor,
                          const MeasureText& measure)
{
    if (estimate >= preferred)
        return preferred;
    for (double size = estimate; size > floor; size -= 1)
        if (TextsFit(places, size, measure))
            return size;
    return std::min(preferred, floor);
}

double FittingPointSize(const std::vector<TextPlace>& places, double preferred, double floor,
                        const MeasureText& measure)
{
    return ConfirmedPointSize(places, EstimatedPointSize(places, preferred, floor, measure), preferred, floor,
                              measure);
}

wxString EndEllipsizedToWidth(const wxString& text, int width, const std::function<int(const wxString&)>& widthOf)
{
    if (widthOf(text) <= width)
        return text;
    const wxString ellipsis = wxString::FromUTF8("\xE2\x80\xA6");
    // The widths of a text's beginnings grow with their length.
    std::size_t fits = 0, tooLong = text.length();
    while (tooLong - fits > 1)
    {
        const std::size_t middle = fits + (tooLong - fits) / 2;
        if (widthOf(text.Left(middle) + ellipsis) <= width)
            fits = middle;
        else
            tooLong = middle;
    }
    wxString kept = text.Left(fits);
    kept.Trim(true);
    return kept + ellipsis;
}
