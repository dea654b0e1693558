// Windows, the window's look:
// - pictures shown at the size of their place, not scaled again by the
//   monitor's scale rounded to a whole number;
// - High Contrast's colours, the system's, followed as they change.
// Left to Windows: measuring text (at once), the buttons' own drawing (the
// button face, whose focus mark follows the layout's scale set here).
#include "gui/desktop.h"

#include "gui/platform/win/button_face.h"

#include <wx/bmpbndl.h>
#include <wx/image.h>
#include <wx/msw/private.h>
#include <wx/toplevel.h>

#include <windows.h>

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

void RefitWhenShownOrRestyled(CLabel&) {}

void DrawOwnEdgesAndFocus(wxTopLevelWindow&) {}

void ColourEdgesFocusAndTexts(wxTopLevelWindow&, const Palette&) {}

void ScaleFocusMark(wxTopLevelWindow& window, double layoutScale)
{
    for (wxWindow* child : window.GetChildren())
        if (auto* button = dynamic_cast<CButtonFace*>(child))
            button->SetLayoutScale(layoutScale);
}

namespace
{
wxColour SystemColour(int index)
{
    return wxRGBToColour(GetSysColor(index));
}
}

std::optional<ContrastColours> DesktopHighContrast()
{
    HIGHCONTRASTW contrast{};
    contrast.cbSize = sizeof(contrast);
    if (!SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) ||
        !(contrast.dwFlags & HCF_HIGHCONTRASTON))
        return std::nullopt;
    return ContrastColours{SystemColour(COLOR_BTNFACE), SystemColour(COLOR_BTNTEXT)};
}

void FollowHighContrastChanges(wxTopLevelWindow& window, std::function<void()> changed)
{
    window.Bind(wxEVT_SYS_COLOUR_CHANGED, [changed = std::move(changed)](wxSysColourChangedEvent& event) {
        event.Skip();
        changed();
    });
}
