// GTK:
// - text measured with the window's own pango context, the one its labels
//   are laid out with, so that each size is looked up once;
// - the fonts of several sizes asked for at once, so that pango's lookups
//   for them run side by side;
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

void CTextMeasure::Prepare(const std::vector<wxFont>& fonts)
{
    GtkWidget* const widget = m_impl->window.GetHandle();
    PangoContext* const context = widget ? gtk_widget_get_pango_context(widget) : nullptr;
    if (!context)
        return;
    PangoLanguage* const language = pango_context_get_language(context);
    // Loading a font set starts its lookup on pango's threads and returns;
    // the font map keeps the set for the measures that wait for it.
    for (const wxFont& font : fonts)
        if (font.IsOk())
            if (PangoFontset* set = pango_context_load_fontset(context, font.GetNativeFontInfo()->description, language))
                g_object_unref(set);
}

wxFont CTextMeasure::AsFound(const wxFont& font)
{
    GtkWidget* const widget = m_impl->window.GetHandle();
    PangoContext* const context = widget ? gtk_widget_get_pango_context(widget) : nullptr;
    if (!context || !font.IsOk())
        return font;
    PangoFontset* const set = pango_context_load_fontset(context, font.GetNativeFontInfo()->description,
                                                         pango_context_get_language(context));
    PangoFont* const found = set ? pango_fontset_get_font(set, 'M') : nullptr;
    wxString family;
    if (found)
    {
        PangoFontDescription* const own = pango_font_describe(found);
        if (const char* const name = pango_font_description_get_family(own))
            family = wxString::FromUTF8(name);
        pango_font_description_free(own);
        g_object_unref(found);
    }
    if (set)
        g_object_unref(set);
    if (family.empty() || family == font.GetFaceName())
        return font;
    // Made from its parts, as the desktop's font is: a new face name alone
    // would be checked against every family installed.
    return wxFont(wxFontInfo(font.GetFractionalPointSize())
                      .FaceName(family)
                      .Style(font.GetStyle())
                      .Weight(font.GetNumericWeight()));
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
