#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxFont;
class wxWindow;

// Measures text as the controls of `window` will draw it, one implementation
// per toolkit (gui/platform/<toolkit>/text_measure_<toolkit>.cpp).
// GTK: with the window's own text context, as its labels are laid out; a
// device context measures through another one, whose font lookups are its
// own, so that every size would be looked up twice. Windows: with a device
// context on the window, as the controls draw.
class CTextMeasure
{
public:
    explicit CTextMeasure(wxWindow& window);
    ~CTextMeasure();
    CTextMeasure(const CTextMeasure&) = delete;
    CTextMeasure& operator=(const CTextMeasure&) = delete;

    // Asks for every one of `fonts` at once, before any is measured. GTK
    // looks up the fonts of each size on threads of its own, while a measure
    // waits for its size's lookup: asked for together, they run side by
    // side. Fonts named as found (AsFound) need no second lookup for their
    // metrics. Windows: nothing to do.
    void Prepare(const std::vector<wxFont>& fonts);

    // `font` named by the family it is found as. GTK: a desktop's family is
    // mostly an alias ("Sans"), and each size of an alias is looked up twice,
    // as the alias and as the family found, whose metrics give a line its
    // height; named by the family found, each size is looked up once, with
    // the same face drawn. Windows: `font` itself.
    wxFont AsFound(const wxFont& font);

    // The size of `text` (lines ended by LF) in `font`.
    wxSize Extent(const wxString& text, const wxFont& font);

    // The smallest button that shows `label` (mnemonic marks included) in
    // `font`, `scale` times as large as at 96 DPI.
    wxSize ButtonFor(const wxString& label, const wxFont& font, double scale);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
