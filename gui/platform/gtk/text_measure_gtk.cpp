// GTK:
// - text measured with the window's own pango context, the one its labels
//   are laid out with, so that each size is looked up once;
// - a button's label given the few pixels of face GTK leaves around it.
// Left to GTK: the fonts' lookup and their cache.
#include "gui/text_measure.h"

#include <wx/font.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <gtk/gtk.h>

#include <cmath>

struct CTextMeasure::Impl
{
    wxWindow& window;
};

CTextMeasure::CTextMeasure(wxWindow& window) : m_impl(std::make_unique<Impl>(Impl{window})) {}

CTextMeasure::~CTextMeasure() = default;

wxSize CTextMeasure::Extent(const wxString& text, const wxFont& font)
{
    int width = 0, height = 0;
    m_impl->window.GetTextExtent(text, &width, &height, nullptr, nullptr, &font);
    return {width, height};
}

wxSize CTextMeasure::ButtonFor(const wxString& label, const wxFont& font, double scale)
{
    const wxSize text = Extent(wxStripMenuCodes(label), font);
    return {text.x + static_cast<int>(std::lround(8 * scale)), text.y + static_cast<int>(std::lround(2 * scale))};
}
