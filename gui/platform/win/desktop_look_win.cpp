// Windows, the window's look:
// - pictures shown at the size of their place, not scaled again by the
//   monitor's scale rounded to a whole number.
// Left to Windows: measuring text (at once), the buttons' own drawing (the
// button face, its focus mark scaled there).
#include "gui/desktop.h"

#include <wx/bmpbndl.h>
#include <wx/image.h>

namespace
{
// One picture, handed over at its own size whatever scale is asked for.
class CPictureAsItIs : public wxBitmapBundleImpl
{
public:
    explicit CPictureAsItIs(const wxBitmap& picture) : m_picture(picture) {}

    wxSize GetDefaultSize() const override { return m_picture.GetSize(); }
    wxSize GetPreferredBitmapSizeAtScale(double) const override { return m_picture.GetSize(); }
    wxBitmap GetBitmap(const wxSize& size) override
    {
        if (size == m_picture.GetSize() || !size.IsFullySpecified() || size.x <= 0 || size.y <= 0)
            return m_picture;
        return wxBitmap(m_picture.ConvertToImage().Scale(size.x, size.y, wxIMAGE_QUALITY_BICUBIC));
    }

private:
    wxBitmap m_picture;
};
}

wxBitmapBundle PictureForItsPlace(const wxBitmap& picture)
{
    return wxBitmapBundle::FromImpl(new CPictureAsItIs(picture));
}

void RefitWhenShown(wxStaticText&) {}

void DrawOwnEdgesAndFocus(wxTopLevelWindow&) {}



void ScaleFocusMark(wxTopLevelWindow&, double) {}
