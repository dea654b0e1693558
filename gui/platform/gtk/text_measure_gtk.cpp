// GTK:
// - text measured with the window's own pango context, the one its labels
//   are laid out with, so that each size is looked up once;
// - every size the fit may measure asked for at once (pango sorts the
//   fonts of each on its own threads, and waits only when a size is used);
// - a button's label given the few pixels of face GTK leaves around it.
// Left to GTK: the fonts' lookup and their cache.
#include "gui/text_measure.h"

#include <wx/font.h>
#include <wx/fontutil.h>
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

void CTextMeasure::Prepare(const wxFont& font, const std::vector<double>& pointSizes)
{
    GtkWidget* const widget = m_impl->window.GetHandle();
    PangoContext* const context = widget ? gtk_widget_get_pango_context(widget) : nullptr;
    if (!context || !font.IsOk())
        return;
    PangoFontDescription* const description = pango_font_description_copy(font.GetNativeFontInfo()->description);
    for (double pointSize : pointSizes)
    {
        pango_font_description_set_size(description, static_cast<gint>(std::lround(pointSize * PANGO_SCALE)));
        // The font set is cached by the font map; loading it only starts its sort.
        if (PangoFontset* fonts = pango_context_load_fontset(context, description, pango_context_get_language(context)))
            g_object_unref(fonts);
    }
    pango_font_description_free(description);
}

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
