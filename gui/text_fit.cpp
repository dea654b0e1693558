#include "gui/text_fit.h"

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
