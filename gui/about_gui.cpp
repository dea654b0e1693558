#include "gui/about_gui.h"

#include "common/maker.h"
#include "common/product.h"
#include "gui/banner.h"
#include "gui/button.h"
#include "gui/label.h"

#include <wx/accel.h>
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
wxEND_EVENT_TABLE()

namespace
{
int AboutLineTop(const wxSize& clientSize)
{
    return clientSize.y - 14;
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
    new CButton(this, kStartServerButtonId, _("Start Server"), wxPoint(510, 475), wxSize(120, 20));
    m_okButton = new CButton(this, kOkButtonId, _("&OK"), wxPoint(510, 513), wxSize(120, 23));
    m_aboutLine = new CLabel(this, wxID_ANY, kAboutLine, wxPoint(10, AboutLineTop(GetClientSize())));

    m_okButton->SetDefault();
    m_okButton->SetFocusFromKbd();

    wxFont smallFont = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    smallFont.SetPointSize(smallFont.GetPointSize() - 1);
    for (wxWindow* window : std::initializer_list<wxWindow*>{
             m_aboutLine, m_nameColumn, m_versionColumn, modulesBox, serverBox, guidance})
        window->SetFont(smallFont);

    wxAcceleratorEntry escape(wxACCEL_NORMAL, WXK_ESCAPE, wxID_CANCEL);
    SetAcceleratorTable(wxAcceleratorTable(1, &escape));

    // The client height is known for sure only once the window manager has
    // framed the window; the about line keeps to the bottom edge.
    Bind(wxEVT_SIZE, &CAboutGUI::OnResized, this);
}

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
