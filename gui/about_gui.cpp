#include "gui/about_gui.h"

#include "common/maker.h"
#include "common/product.h"
#include "gui/banner.h"
#include "gui/button.h"
#include "gui/label.h"

#include "gui/text_fit.h"

#include <wx/accel.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>

const wxString kGuidanceText =
    "Please use Quillmark Standalone for configuring server jobs and profiles. Please use the "
    "Quillmark Tools / Server menu \nitem in order to open the server overview in Quillmark "
    "standalone.";

const wxString kAboutLine = QUILLMARK_MAKER_COMPANY " | " QUILLMARK_MAKER_CITY " | " QUILLMARK_MAKER_COUNTRY
                           " | " QUILLMARK_MAKER_EMAIL " | " QUILLMARK_MAKER_WEB;

wxBEGIN_EVENT_TABLE(CAboutGUI, CDialog)
    EVT_MENU(wxID_CANCEL, CAboutGUI::OnHide)
    EVT_BUTTON(kOkButtonId, CAboutGUI::OnHide)
    EVT_BUTTON(kStartServerButtonId, CAboutGUI::OnStartServer)
    EVT_PAINT(CAboutGUI::OnPaint)
    EVT_SIZE(CAboutGUI::OnResized)
wxEND_EVENT_TABLE()

namespace
{
// Below this the helper does not shrink its texts to fit.
constexpr double kLegibleFloor = 6.0;

int AboutLineTop(const wxSize& clientSize)
{
    return clientSize.y - 14;
}

wxString JoinRows(const std::vector<wxString>& rows)
{
    wxString text;
    for (const wxString& row : rows)
        text += (text.empty() ? "" : "\n\n") + row;
    return text;
}

// The room the fixed layout leaves each text in the small font: the names end
// left of the version column, the rows and the guidance inside their boxes,
// the captions above the first text of their boxes, the about line inside
// the client area's last 14 pixels.
std::vector<TextPlace> SmallTextPlaces(const wxSize& client)
{
    const wxString versionRow = _("Version: ") + "00.00.0000.0000 (x64) [IB]";
    return {
        {JoinRows(ModuleDisplayNames()), {150 - 20 - 1, 405 - 1 - 340}},
        {JoinRows({versionRow, versionRow, versionRow}), {635 - 1 - 150, 405 - 1 - 340}},
        {kGuidanceText, {635 - 1 - 20, 505 - 1 - 440}},
        {kAboutLine, {client.x - 10, 14}},
        {_("Modules"), {625 - 20, 340 - 325}},
        {"Server", {625 - 20, 440 - 420}},
    };
}

// A label needs a few pixels of the button's face around it.
std::vector<TextPlace> ButtonPlaces()
{
    return {
        {_("Start Server"), {120 - 8, 20 - 2}},
        {wxStripMenuCodes(_("&OK")), {120 - 8, 23 - 2}},
    };
}

wxStaticBox* MakeGroupBox(wxWindow* parent, const wxString& label, const wxPoint& position,
                          const wxSize& size)
{
    return new wxStaticBox(parent, wxID_ANY, label, position, size, 0,
                           wxASCII_STR(wxStaticBoxNameStr));
}
}

CAboutGUI::CAboutGUI()
    : CDialog(MakeWindowTitle(_("About")), wxRect(50, 50, 644, 580), 0)
{
    new wxStaticBitmap(this, wxID_ANY, LoadBanner(), wxPoint(0, 0), wxDefaultSize, 0,
                       wxASCII_STR(wxStaticBitmapNameStr));
    wxStaticBox* modulesBox = MakeGroupBox(this, _("Modules"), wxPoint(10, 325), wxSize(625, 80));
    m_nameColumn = new CLabel(this, wxID_ANY, wxString(), wxPoint(20, 340));
    m_versionColumn = new CLabel(this, wxID_ANY, wxString(), wxPoint(150, 340));
    wxStaticBox* serverBox = MakeGroupBox(this, "Server", wxPoint(10, 420), wxSize(625, 85));
    CLabel* guidance = new CLabel(this, wxID_ANY, kGuidanceText, wxPoint(20, 440));
    CButton* startServer =
        new CButton(this, kStartServerButtonId, _("Start Server"), wxPoint(510, 475), wxSize(120, 20));
    m_okButton = new CButton(this, kOkButtonId, _("&OK"), wxPoint(510, 513), wxSize(120, 23));
    m_aboutLine = new CLabel(this, wxID_ANY, kAboutLine, wxPoint(10, AboutLineTop(GetClientSize())));

    m_okButton->SetDefault();
    m_okButton->SetFocusFromKbd();

    FitFonts({m_aboutLine, m_nameColumn, m_versionColumn, modulesBox, serverBox, guidance},
             {startServer, m_okButton});

    wxAcceleratorEntry escape(wxACCEL_NORMAL, WXK_ESCAPE, wxID_CANCEL);
    SetAcceleratorTable(wxAcceleratorTable(1, &escape));
}

// The small font is the default GUI font one point smaller, and the buttons
// keep the default, as long as the window's texts fit their places at those
// sizes; where they do not (today's desktop fonts are larger than the font
// the layout was drawn for), the same family at the largest size that fits.
void CAboutGUI::FitFonts(const std::vector<wxWindow*>& smallTexts, const std::vector<wxWindow*>& buttons)
{
    const wxFont base = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    wxClientDC dc(this);
    const MeasureText measure = [&dc, &base](const wxString& text, double pointSize) {
        wxFont font = base;
        font.SetFractionalPointSize(pointSize);
        dc.SetFont(font);
        wxCoord width = 0, height = 0;
        dc.GetMultiLineTextExtent(text, &width, &height);
        return wxSize(width, height);
    };
    const double defaultSize = base.GetFractionalPointSize();

    wxFont smallFont = base;
    smallFont.SetFractionalPointSize(
        FittingPointSize(SmallTextPlaces(GetClientSize()), defaultSize - 1, kLegibleFloor, measure));
    for (wxWindow* window : smallTexts)
        window->SetFont(smallFont);

    const double buttonSize = FittingPointSize(ButtonPlaces(), defaultSize, kLegibleFloor, measure);
    if (buttonSize != defaultSize)
    {
        wxFont buttonFont = base;
        buttonFont.SetFractionalPointSize(buttonSize);
        for (wxWindow* button : buttons)
            button->SetFont(buttonFont);
    }
}

// The client height is known for sure only once the window manager has
// framed the window; the about line keeps to the bottom edge.
void CAboutGUI::OnResized(wxSizeEvent& event)
{
    event.Skip();
    m_aboutLine->Move(10, AboutLineTop(GetClientSize()));
}

void CAboutGUI::OnHide(wxCommandEvent&)
{
    Show(false);
}

void CAboutGUI::OnPaint(wxPaintEvent&)
{
    PaintBackground();
}
