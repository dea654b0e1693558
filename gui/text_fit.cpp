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

double FittingPointSize(const std::vector<TextPlace>& places, double preferred, double floor,
                        const MeasureText& measure)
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
    if (shrink >= 1.0)
        return preferred;
    // Whole points below the preferred size: GTK sets a control's font in
    // whole points, so a finer step would measure text that no control draws.
    double size = std::min(std::ceil(preferred - 1), std::floor(preferred * shrink));
    for (; size > floor; size -= 1)
        if (TextsFit(places, size, measure))
            return size;
    return std::min(preferred, floor);
}
