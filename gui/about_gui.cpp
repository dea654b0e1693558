#include "gui/about_gui.h"

#include "common/maker.h"
#include "common/product.h"
#include "common/trace.h"
#include "gui/banner.h"
#include "gui/button.h"
#include "gui/desktop.h"
#include "gui/label.h"
#include "gui/text_fit.h"
#include "gui/text_measure.h"
#include "modules/launcher.h"
#include "modules/version_probe.h"


#include <wx/accel.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>

#include <algorithm>
#include <cmath>

const wxString kGuidanceText =
    "Please use Quillmark Standalone for configuring server jobs and profiles. Please use the "
    "Quillmark Tools / Server menu \nitem in order to open the server overview in Quillmark "
    "standalone.";

const wxString kAboutLine = QUILLMARK_MAKER_COMPANY " | " QUILLMARK_MAKER_CITY " | " QUILLMARK_MAKER_COUNTRY
                           " | " QUILLMARK_MAKER_EMAIL " | " QUILLMARK_MAKER_WEB;

wxString AboutWindowTitle()
{
    return MakeWindowTitle(_("About"));
}

wxString CopiedSummary(const wxString& title, const std::vector<std::pair<wxString, wxString>>& rows,
                       const wxString& aboutLine)
{
    wxString summary = title + "\n";
    for (const auto& [name, shown] : rows)
        summary += name + ": " + shown + "\n";
    return summary + aboutLine + "\n";
}

const std::vector<wxString>& ModuleDisplayNames()
{
    static const std::vector<wxString> names = {
        "Merrow Quillmark Server",
        "Merrow Tessivo Add-on CLI",
        "Merrow Quillmark Dispatcher",
    };
    return names;
}

wxBEGIN_EVENT_TABLE(CAboutGUI, CDialog)
    EVT_MENU(wxID_CANCEL, CAboutGUI::OnHide)
    EVT_MENU(wxID_COPY, CAboutGUI::OnCopy)
    EVT_BUTTON(kOkButtonId, CAboutGUI::OnHide)
    EVT_BUTTON(kStartServerButtonId, CAboutGUI::OnStartServer)
    EVT_PAINT(CAboutGUI::OnPaint)
    EVT_SIZE(CAboutGUI::OnResized)
    EVT_ICONIZE(CAboutGUI::OnIconized)
wxEND_EVENT_TABLE()

namespace
{
wxStaticBox* MakeGroupBox(wxWindow* parent, const wxString& label, const wxRect& rect)
{
    return new wxStaticBox(parent, wxID_ANY, label, rect.GetPosition(), rect.GetSize(), 0,
                           wxASCII_STR(wxStaticBoxNameStr));
}

wxFont AtPointSize(const wxFont& base, double pointSize)
{
    wxFont font = base;
    font.SetFractionalPointSize(pointSize);
    return font;
}

// The sizes every layout measures first: the small texts' and the buttons'.
std::vector<wxFont> PreferredFonts(const wxFont& base, double fontScale)
{
    const double size = base.GetFractionalPointSize();
    return {AtPointSize(base, (size - 1) * fontScale), AtPointSize(base, size * fontScale)};
}

// A label is a little wider than its text (CLabel): a text cut to a room
// leaves that much of it.
int TextWidthFor(int room)
{
    return room - (room + 49) / 50;
}

// The band of the banner that the layout shows, from the picture drawn for
// its scale; nothing where it shows none.
wxBitmap BannerFor(const AboutLayout& layout)
{
    const wxBitmap whole = LoadBanner(layout.bannerPicture);
    if (layout.banner.GetSize() == whole.GetSize())
        return whole;
    if (layout.banner.IsEmpty())
        return wxBitmap();
    return whole.GetSubBitmap(wxRect(wxPoint(0, layout.bannerBandTop), layout.banner.GetSize()));
}

// The controls of each group of texts drawn in one size.
std::vector<AboutControl> ControlsOf(TextGroup group)
{
    using C = AboutControl;
    switch (group)
    {
    case TextGroup::Rows:
    {
        std::vector<AboutControl> rows;
        for (std::size_t row = 0; row < kModuleRowCount; ++row)
        {
            rows.push_back(ModuleName(row));
            rows.push_back(ModuleVersion(row));
        }
        return rows;
    }
    case TextGroup::Guidance:
        return {C::Guidance};
    case TextGroup::Captions:
        return {C::ModulesBox, C::ServerBox};
    case TextGroup::AboutLine:
        return {C::AboutLine};
    case TextGroup::Buttons:
        return {C::StartServerButton, C::OkButton};
    }
    return {};
}

// The version column's sample: as long as the versions modules report.
const wxString& VersionSample()
{
    static const wxString sample = _("Version: ") + "00.00.0000.0000 (x64) [IB]";
    return sample;
}
}

CAboutGUI::CAboutGUI() : CAboutGUI(DesktopResolutionScale()) {}

CAboutGUI::CAboutGUI(double resolutionScale)
    : CAboutGUI(AboutLayout::ForDesktop(resolutionScale * DesktopTextSizeScale(),
                                        WorkAreaAt(AboutLayout().window.GetPosition())),
                resolutionScale)
{
}

CAboutGUI::CAboutGUI(const AboutLayout& firstLayout, double resolutionScale)
    : CDialog(AboutWindowTitle(), firstLayout.window, 0, firstLayout.scale),
      m_layout(firstLayout),
      m_resolutionScale(resolutionScale)
{
    const AboutLayout& layout = m_layout;
    // Looked up while the controls are made: the desktop's font, which
    // making them waits for anyway, then the preferred sizes of the family
    // it is found as, side by side.
    CTextMeasure measuring(*this);
    measuring.Prepare(PreferredFonts(measuring.AsFound(DesktopGuiFont()), FontRequestScaleFor(*this, resolutionScale)));
    auto* banner = new wxStaticBitmap(this, wxID_ANY, PictureForItsPlace(BannerFor(layout)),
                                      layout.banner.GetPosition(), wxDefaultSize, 0,
                                      wxASCII_STR(wxStaticBitmapNameStr));
    NameForScreenReaders(*banner, kProductName);
    wxStaticBox* modulesBox = MakeGroupBox(this, _("Modules"), layout.modulesBox);
    for (std::size_t row = 0; row < kModuleRowCount; ++row)
    {
        // Fitted as they are placed, once every row has its text.
        m_names[row] = new CLabel(this, wxID_ANY, wxString(), layout.nameColumn, wxST_NO_AUTORESIZE);
        m_versions[row] = new CLabel(this, wxID_ANY, wxString(), layout.versionColumn, wxST_NO_AUTORESIZE);
        // A screen reader hears each version with its module, from the name.
        LeaveOutForScreenReaders(*m_versions[row]);
    }
    for (std::size_t row = 0; row < kModuleRowCount; ++row)
    {
        m_names[row]->ShareWidthWith({m_names.begin(), m_names.end()});
        m_versions[row]->ShareWidthWith({m_versions.begin(), m_versions.end()});
    }
    wxStaticBox* serverBox = MakeGroupBox(this, "Server", layout.serverBox);
    CLabel* guidance = new CLabel(this, wxID_ANY, kGuidanceText, layout.guidance);
    CButton* startServer = new CButton(this, kStartServerButtonId, _("Start Server"),
                                       layout.startServerButton.GetPosition(),
                                       layout.startServerButton.GetSize());
    // Tab to Start Server says what it is for, in one sentence: the line
    // break is the window's, not the speech's.
    wxString spokenGuidance = kGuidanceText;
    spokenGuidance.Replace(" \n", " ");
    DescribeForScreenReaders(*startServer, spokenGuidance);
    m_okButton = new CButton(this, kOkButtonId, _("&OK"), layout.okButton.GetPosition(),
                             layout.okButton.GetSize());
    AnnounceMnemonicToScreenReaders(*m_okButton);
    CLabel* aboutLine = new CLabel(this, wxID_ANY, kAboutLine,
                                   wxPoint(layout.aboutLineLeft, layout.AboutLineTop(GetClientSize().y)));
    m_controls = {banner,        modulesBox, m_names[0],    m_versions[0], m_names[1],
                  m_versions[1], m_names[2], m_versions[2], serverBox,     guidance,
                  startServer,   m_okButton, aboutLine};
    NameForScreenReaders(*aboutLine, kAboutLine);

    m_okButton->SetDefault();
    m_okButton->SetFocusFromKbd();
    DrawOwnEdgesAndFocus(*this);
    FollowDesktopColours();

    // The frame is known once the window is made, and the texts measure
    // once it is: the layout is made whole from them.
    ApplyLayout(LayoutAt(resolutionScale, AboutLayout().window.GetPosition()));
    FollowDesktopTextChanges(*this, [this](double newScale) { LayOutAnew(newScale); });
    FollowWorkAreaChanges(*this, [this] { FollowWorkArea(); });

    wxAcceleratorEntry keys[] = {
        {wxACCEL_NORMAL, WXK_ESCAPE, wxID_CANCEL},
        {wxACCEL_CTRL, 'C', wxID_COPY},
        {wxACCEL_CTRL, WXK_INSERT, wxID_COPY},
    };
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));
}

AboutLayout CAboutGUI::LayoutAt(double resolutionScale, const wxPoint& origin)
{
    CTextMeasure measuring(*this);
    const wxFont base = measuring.AsFound(DesktopGuiFont());
    // Where the toolkit reads another DPI for the window than the one the
    // desktop draws its text at, the sizes asked for make up the difference.
    const double fontScale = FontRequestScaleFor(*this, resolutionScale);
    const auto fontAt = [&base, fontScale](double pointSize) { return AtPointSize(base, pointSize * fontScale); };
    const double defaultSize = base.GetFractionalPointSize();

    AboutDesktop desktop;
    desktop.resolutionScale = resolutionScale;
    // A larger desktop font grows the layout as a larger DPI does; the fonts
    // and the frame follow the DPI alone.
    desktop.layoutScale = resolutionScale * DesktopTextSizeScale();
    desktop.textPointSize = defaultSize - 1;
    desktop.buttonPointSize = defaultSize;
    desktop.workArea = WorkAreaAt(origin);
    desktop.origin = origin;
    desktop.frame = {FrameSizeAt(*this, resolutionScale), FrameSizeAt(*this, 1.0)};

    const AboutTexts texts{ModuleDisplayNames(), VersionSample(), kGuidanceText, _("Modules"), "Server",
                           kAboutLine,           _("Start Server"), _("&OK")};
    AboutMeasures measures;
    measures.text = [&measuring, &fontAt](const wxString& text, double pointSize) {
        return measuring.Extent(text, fontAt(pointSize));
    };
    measures.button = [&measuring, &fontAt](const wxString& label, double pointSize, double layoutScale) {
        return measuring.ButtonFor(label, fontAt(pointSize), layoutScale);
    };
    // Each size is a font lookup, and the sizes asked for together are
    // looked up side by side: the preferred sizes first (asked for already
    // as the window was made), then the ones the measures there point to.
    measuring.Prepare(PreferredFonts(base, fontScale));
    measures.prepare = [&measuring, &fontAt](const std::vector<double>& pointSizes) {
        std::vector<wxFont> fonts;
        for (double pointSize : pointSizes)
            fonts.push_back(fontAt(pointSize));
        measuring.Prepare(fonts);
    };
    const AboutLayout layout = LayOutAbout(desktop, texts, measures);
    wxLogTrace(kTraceMask, "layout: text scale %.3f, layout scale %.3f, window %dx%d at %d,%d, banner %dx%d",
               resolutionScale, layout.scale, layout.window.width, layout.window.height, layout.window.x,
               layout.window.y, layout.banner.width, layout.banner.height);
    return layout;
}

void CAboutGUI::ApplyLayout(const AboutLayout& layout)
{
    const AboutLayout previous = m_layout;
    m_layout = layout;
    if (layout.window != GetRect() || layout.scale != previous.scale)
        SetPlacement(layout.window, layout.scale);
    ScaleFocusMark(*this, layout.scale);
    PlaceControls(previous);
    SetTextSizes();
    PlaceRows();
}

void CAboutGUI::PlaceControls(const AboutLayout& previous)
{
    using C = AboutControl;
    const AboutLayout& layout = m_layout;
    auto* banner = static_cast<wxStaticBitmap*>(Control(C::Banner));
    if (layout.banner.GetSize() != previous.banner.GetSize() || layout.bannerBandTop != previous.bannerBandTop ||
        layout.bannerPicture != previous.bannerPicture)
        banner->SetBitmap(PictureForItsPlace(BannerFor(layout)));
    // Where the work area leaves no room for it, the banner is not drawn;
    // its name stays with the window's title.
    banner->Show(!layout.banner.IsEmpty());
    banner->SetSize(layout.banner);
    Control(C::ModulesBox)->SetSize(layout.modulesBox);
    Control(C::ServerBox)->SetSize(layout.serverBox);
    Control(C::Guidance)->Move(layout.guidance);
    Control(C::StartServerButton)->SetSize(layout.startServerButton);
    Control(C::OkButton)->SetSize(layout.okButton);
    Control(C::AboutLine)->Move(layout.aboutLineLeft, layout.AboutLineTop(GetClientSize().y));
    for (std::size_t row = 0; row < kModuleRowCount; ++row)
    {
        m_names[row]->SetRoomWidth(layout.versionColumn.x - layout.nameColumn.x);
        m_versions[row]->SetRoomWidth(layout.versionRoomWidth);
    }
    static_cast<CLabel*>(Control(C::Guidance))->SetRoomWidth(layout.serverBox.GetRight() - layout.guidance.x);
    static_cast<CLabel*>(Control(C::AboutLine))->SetRoomWidth(layout.okButton.x - layout.aboutLineLeft);
}

void CAboutGUI::SetTextSizes()
{
    using C = AboutControl;
    CTextMeasure measuring(*this);
    const wxFont base = measuring.AsFound(DesktopGuiFont());
    const double fontScale = FontRequestScaleFor(*this, m_resolutionScale);
    const double defaultSize = base.GetFractionalPointSize();
    for (std::size_t i = 0; i < kTextGroupCount; ++i)
    {
        const auto group = static_cast<TextGroup>(i);
        const double pointSize = m_layout.PointSize(group);
        const wxFont font = AtPointSize(base, pointSize * fontScale);
        for (AboutControl id : ControlsOf(group))
        {
            wxWindow* control = Control(id);
            // The buttons keep the toolkit's own font where the desktop's
            // is theirs.
            if (group == TextGroup::Buttons && pointSize == defaultSize &&
                control->GetFont().GetFractionalPointSize() == defaultSize)
                continue;
            control->SetFont(font);
        }
    }
    // A renderer that measures a little apart from the layout's measure
    // still shows the about line whole or ending in an ellipsis before OK
    // (its whole text is still its name to screen readers, and what Ctrl+C
    // copies).
    wxWindow* aboutLine = Control(C::AboutLine);
    const wxFont aboutFont = aboutLine->GetFont();
    const wxString shown = wxControl::EscapeMnemonics(
        EndEllipsizedToWidth(kAboutLine, TextWidthFor(m_layout.okButton.x - m_layout.aboutLineLeft),
                             [&measuring, &aboutFont](const wxString& text) {
                                 return measuring.Extent(text, aboutFont).x;
                             }));
    if (shown != aboutLine->GetLabel())
        aboutLine->SetLabel(shown);
    // Labels fit themselves to a new text or font, not to a new room; the
    // rows are fitted as they are placed.
    for (AboutControl label : {C::Guidance, C::AboutLine})
        static_cast<CLabel*>(Control(label))->Refit();
}

void CAboutGUI::FollowWorkArea()
{
    if (IsIconized())
    {
        m_layOutWhenRestored = true;
        return;
    }
    const wxPoint origin = GetPosition();
    const AboutLayout layout = LayoutAt(m_resolutionScale, origin);
    // A change elsewhere on the desktop (another monitor's panel) leaves the
    // window as it is, also where the user has moved it.
    if (layout.scale != m_layout.scale || layout.window.GetSize() != m_layout.window.GetSize() ||
        layout.window.GetPosition() != origin)
    {
        ApplyLayout(layout);
        Refresh();
    }
}

void CAboutGUI::LayOutAnew(double resolutionScale)
{
    m_resolutionScale = resolutionScale;
    // A minimised window has no place or client area to lay out from
    // (Windows keeps it at -32000, -32000 with no client area, and a new size
    // does not reach the place it is restored to): it is laid out as it is
    // restored, as a fresh start would lay it out then.
    if (IsIconized())
    {
        m_layOutWhenRestored = true;
        return;
    }
    ApplyLayout(LayoutAt(resolutionScale, GetPosition()));
    Refresh();
}

void CAboutGUI::RefreshModules()
{
    CVersionProbes probes(GetCliPath(), ModuleDisplayNames().size(), RunClock::now() + kModuleProbeBudget);
    RefreshModules(probes);
}

void CAboutGUI::RefreshModules(CVersionProbes& started)
{
    m_reportedFailures.clear();
    // Rows shown already go while the runs are collected.
    if (!m_rows.empty())
    {
        m_rows.clear();
        ShowRows();
    }
    const std::vector<wxString>& names = ModuleDisplayNames();
    const std::vector<ProbeResult> probes = started.Collect();
    for (std::size_t row = 0; row < names.size() && row < probes.size(); ++row)
        AddRow(names[row], probes[row]);
    ShowRows();
}

void CAboutGUI::AddRow(const wxString& name, const ProbeResult& probe)
{
    // Each distinct failure once: three runs that fail alike are one report.
    if (!probe.failure.empty() && m_reportedFailures.insert(probe.failure).second)
        wxLogError("%s", probe.failure);
    m_rows.push_back({name, probe.text});
}

wxString CAboutGUI::ModuleRow::Shown() const
{
    return _("Version: ") + version;
}

void CAboutGUI::ShowRows()
{
    for (std::size_t row = 0; row < kModuleRowCount; ++row)
    {
        const ModuleRow* shown = row < m_rows.size() ? &m_rows[row] : nullptr;
        m_names[row]->SetLabelText(shown ? shown->name : wxString());
        NameForScreenReaders(*m_names[row], shown ? shown->name + ", " + shown->Shown() : wxString());
    }
    PlaceRows();
}

void CAboutGUI::PlaceRows()
{
    CTextMeasure measuring(*this);
    const wxFont font = m_versions[0]->GetFont();
    const int versionWidth = TextWidthFor(m_layout.versionRoomWidth);
    for (std::size_t row = 0; row < kModuleRowCount; ++row)
    {
        const int down = static_cast<int>(row) * m_layout.rowPitch;
        m_names[row]->Move(m_layout.nameColumn + wxPoint(0, down));
        m_versions[row]->Move(m_layout.versionColumn + wxPoint(0, down));
        // A version longer than its room ends in an ellipsis; the reader
        // hears it whole with its name, and Ctrl+C copies it whole.
        const wxString shown = row < m_rows.size() ? m_rows[row].Shown() : wxString();
        const wxString cut = EndEllipsizedToWidth(
            shown, versionWidth, [&measuring, &font](const wxString& text) { return measuring.Extent(text, font).x; });
        if (cut != m_versions[row]->GetLabelText())
            m_versions[row]->SetLabelText(cut);
    }
    // Each row as wide as its column's widest, now that every row has its text.
    m_names[0]->Refit();
    m_versions[0]->Refit();
}

// The client height is known for sure only once the window manager has
// framed the window; the about line keeps to the bottom edge.
void CAboutGUI::OnResized(wxSizeEvent& event)
{
    event.Skip();
    if (wxWindow* aboutLine = Control(AboutControl::AboutLine))
        aboutLine->Move(m_layout.aboutLineLeft, m_layout.AboutLineTop(GetClientSize().y));
}

void CAboutGUI::OnIconized(wxIconizeEvent& event)
{
    event.Skip();
    if (event.IsIconized() || !m_layOutWhenRestored)
        return;
    m_layOutWhenRestored = false;
    CallAfter([this] { LayOutAnew(m_resolutionScale); });
}

void CAboutGUI::OnCopy(wxCommandEvent&)
{
    std::vector<std::pair<wxString, wxString>> rows;
    for (const ModuleRow& row : m_rows)
        rows.emplace_back(row.name, row.Shown());
    PutOnClipboard(*this, CopiedSummary(GetTitle(), rows, kAboutLine));
}

void CAboutGUI::OnHide(wxCommandEvent&)
{
    Show(false);
}

void CAboutGUI::OnStartServer(wxCommandEvent&)
{
    const wxString folder = GetInstallFolder();
    // Without a known folder there is no program that is surely the product's.
    if (!folder.empty())
        LaunchServerUi(folder);
}

void CAboutGUI::OnPaint(wxPaintEvent&)
{
    PaintBackground();
}
