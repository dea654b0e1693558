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
    if (TextsFit(places, preferred, measure))
        return preferred;
    // Whole points below the preferred size, from the largest down: GTK sets
    // a control's font in whole points, so a finer step would measure text
    // that no control draws.
    for (double size = std::ceil(preferred - 1); size > floor; size -= 1)
        if (TextsFit(places, size, measure))
            return size;
    return std::min(preferred, floor);
}
