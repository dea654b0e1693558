// Windows:
// - text measured with a device context on the window, as GDI draws it;
// - a button measured by the ink the button face puts down.
// Left to Windows: font lookup.
#include "gui/text_measure.h"

#include "gui/platform/win/button_face.h"

#include <wx/dcclient.h>
#include <wx/font.h>
#include <wx/window.h>

struct CTextMeasure::Impl
{
    explicit Impl(wxWindow& window) : dc(&window) {}
    wxClientDC dc;
};

CTextMeasure::CTextMeasure(wxWindow& window) : m_impl(std::make_unique<Impl>(window)) {}

CTextMeasure::~CTextMeasure() = default;

void CTextMeasure::Prepare(const std::vector<wxFont>&) {}

wxFont CTextMeasure::AsFound(const wxFont& font)
{
    return font;
}

wxSize CTextMeasure::Extent(const wxString& text, const wxFont& font)
{
    m_impl->dc.SetFont(font);
    wxCoord width = 0, height = 0;
    m_impl->dc.GetMultiLineTextExtent(text, &width, &height);
    return {width, height};
}

wxSize CTextMeasure::ButtonFor(const wxString& label, const wxFont& font, double scale)
{
    m_impl->dc.SetFont(font);
    return ButtonSizeFor(m_impl->dc, label, scale);
}
