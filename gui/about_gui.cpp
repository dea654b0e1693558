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
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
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
// Below this many pixels of type size a text is no longer legible: 6 pt on
// the 96-DPI desktop the layout was drawn for.
constexpr double kLegiblePixels = 8.0;

int Scale(int value, double scale)
{
    return static_cast<int>(std::lround(value * scale));
}

wxPoint Scale(const wxPoint& point, double scale)
{
    return {Scale(point.x, scale), Scale(point.y, scale)};
}

wxRect Scale(const wxRect& rect, double scale)
{
    return {Scale(rect.x, scale), Scale(rect.y, scale), Scale(rect.width, scale), Scale(rect.height, scale)};
}

wxString JoinRows(const std::vector<wxString>& rows)
{
    wxString text;
    for (const wxString& row : rows)
        text += (text.empty() ? "" : "\n\n") + row;
    return text;
}

// A group of texts set in one size, each control that shows them with the
// place whose room it keeps to, and the width of each place before WithSlack.
struct TextGroup
{
    std::vector<std::pair<AboutControl, std::size_t>> controls;
    std::vector<TextPlace> places;
    std::vector<int> roomWidths = {};
};

// The module rows' labels, name then version, row by row, each with the
// place of its column.
std::vector<std::pair<AboutControl, std::size_t>> RowLabels()
{
    std::vector<std::pair<AboutControl, std::size_t>> labels;
    for (std::size_t row = 0; row < kModuleRowCount; ++row)
    {
        labels.emplace_back(ModuleName(row), 0);
        labels.emplace_back(ModuleVersion(row), 1);
    }
    return labels;
}

// A little less than the place: a renderer may draw text a few pixels wider
// than it measures it (Wine's static control draws its message font about
// 1 % wider), and a text fitted to the pixel would then lose its last letters;
// the labels take that much more than their text (CLabel).
wxSize WithSlack(const wxSize& place)
{
    return {place.x - (place.x + 49) / 50, place.y};
}

// The rooms the layout leaves the small texts, one group per size chosen: the
// two module columns together (each measured as one text of its rows, with an
// empty line between rows, as the rows are placed), so that their rows stay
// aligned; the guidance; the group boxes' captions; the about line. The
// names end left of the versions, the rows and the guidance inside their
// boxes, the captions above the first text of their boxes, the about line
// inside the client area's last pixels, left of OK, whose lower edge may
// reach as low.
std::vector<TextGroup> SmallTextGroups(const AboutLayout& layout, const wxSize& client)
{
    using C = AboutControl;
    const wxString versionRow = _("Version: ") + "00.00.0000.0000 (x64) [IB]";
    const int rowsHeight = layout.modulesBox.GetBottom() - layout.nameColumn.y;
    const int captionWidth = layout.modulesBox.width - 2 * (layout.nameColumn.x - layout.modulesBox.x);
    std::vector<TextGroup> groups = {
        {RowLabels(),
         {
             {JoinRows(ModuleDisplayNames()), {layout.versionColumn.x - 1 - layout.nameColumn.x, rowsHeight}},
             {JoinRows({versionRow, versionRow, versionRow}),
              {layout.modulesBox.GetRight() - layout.versionColumn.x, rowsHeight}},
         }},
        {{{C::Guidance, 0}},
         {{kGuidanceText,
           {layout.serverBox.GetRight() - layout.guidance.x, layout.serverBox.GetBottom() - layout.guidance.y}}}},
        {{{C::ModulesBox, 0}, {C::ServerBox, 1}},
         {
             {_("Modules"), {captionWidth, layout.nameColumn.y - layout.modulesBox.y}},
             {"Server", {captionWidth, layout.guidance.y - layout.serverBox.y}},
         }},
        {{{C::AboutLine, 0}},
         {{kAboutLine, {std::min(client.x, layout.okButton.x) - layout.aboutLineLeft, layout.aboutLineAboveBottom}}}},
    };
    for (TextGroup& group : groups)
        for (TextPlace& place : group.places)
        {
            group.roomWidths.push_back(place.room.x);
            place.room = WithSlack(place.room);
        }
    return groups;
}

// The buttons' labels, each with its button's size as its room.
std::vector<TextPlace> ButtonPlaces(const AboutLayout& layout)
{
    return {
        {_("Start Server"), layout.startServerButton.GetSize()},
        {_("&OK"), layout.okButton.GetSize()},
    };
}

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

// The sizes every fit measures first: the small texts' and the buttons'.
std::vector<wxFont> PreferredFonts(const wxFont& base, double fontScale)
{
    const double size = base.GetFractionalPointSize();
    return {AtPointSize(base, (size - 1) * fontScale), AtPointSize(base, size * fontScale)};
}
}

AboutLayout AboutLayout::Scaled(double scale)
{
    AboutLayout layout;
    layout.scale = scale;
    // The window stays where it is asked to be; only its size grows.
    layout.window.SetSize(Scale(layout.window, scale).GetSize());
    layout.banner = Scale(layout.banner, scale);
    layout.modulesBox = Scale(layout.modulesBox, scale);
    layout.nameColumn = Scale(layout.nameColumn, scale);
    layout.versionColumn = Scale(layout.versionColumn, scale);
    layout.serverBox = Scale(layout.serverBox, scale);
    layout.guidance = Scale(layout.guidance, scale);
    layout.startServerButton = Scale(layout.startServerButton, scale);
    layout.okButton = Scale(layout.okButton, scale);
    layout.aboutLineLeft = Scale(layout.aboutLineLeft, scale);
    layout.aboutLineAboveBottom = Scale(layout.aboutLineAboveBottom, scale);
    return layout;
}

AboutLayout AboutLayout::ForDesktop(double textScale, const wxRect& workArea)
{
    return ForDesktop(textScale, workArea, AboutLayout().window.GetPosition());
}

AboutLayout AboutLayout::ForDesktop(double textScale, const wxRect& workArea, const wxPoint& origin,
                                    const FrameSizes& frame)
{
    const wxSize drawn = AboutLayout().window.GetSize();
    // NaN and anything below 96 DPI give the layout as drawn.
    double scale = textScale > 1.0 ? std::min(textScale, kMaxLayoutScale) : 1.0;
    if (!workArea.IsEmpty())
    {
        const auto fits = [](int room, int drawnSize) { return static_cast<double>(room) / std::max(1, drawnSize); };
        const wxSize drawnClient = drawn - frame.atDrawnDpi;
        scale = std::min({scale, fits(workArea.width, drawn.x), fits(workArea.height, drawn.y),
                          fits(workArea.width - frame.atDesktop.x, drawnClient.x),
                          fits(workArea.height - frame.atDesktop.y, drawnClient.y)});
        scale = std::max(kMinLayoutScale, scale);
    }
    AboutLayout layout = Scaled(scale);
    // Where the frame is larger than the layout's share of it, the window
    // grows by the difference, so that its client area is the layout's.
    const wxSize client = Scale(wxRect(wxPoint(), drawn - frame.atDrawnDpi), scale).GetSize();
    layout.window.SetSize(wxSize(std::max(layout.window.width, client.x + frame.atDesktop.x),
                                 std::max(layout.window.height, client.y + frame.atDesktop.y)));
    // Rounding must not make the window a pixel larger than the work area.
    if (!workArea.IsEmpty())
    {
        const wxSize smallest = Scaled(kMinLayoutScale).window.GetSize();
        layout.window.SetSize(wxSize(std::min(layout.window.width, std::max(workArea.width, smallest.x)),
                                     std::min(layout.window.height, std::max(workArea.height, smallest.y))));
    }
    layout.window.SetPosition(origin);
    if (!workArea.IsEmpty())
    {
        wxRect& window = layout.window;
        window.x = std::max(workArea.x, std::min(window.x, workArea.GetRight() + 1 - window.width));
        window.y = std::max(workArea.y, std::min(window.y, workArea.GetBottom() + 1 - window.height));
    }
    return layout;
}

CAboutGUI::CAboutGUI() : CAboutGUI(DesktopTextScale()) {}

CAboutGUI::CAboutGUI(double textScale)
    : CAboutGUI(AboutLayout::ForDesktop(textScale * DesktopFontSizeScale(),
                                        WorkAreaAt(AboutLayout().window.GetPosition())),
                textScale)
{
}

CAboutGUI::CAboutGUI(const AboutLayout& firstLayout, double textScale)
    : CDialog(MakeWindowTitle(_("About")), firstLayout.window, 0, firstLayout.scale),
      m_layout(firstLayout),
      m_textScale(textScale)
{
    // The frame is known once the window is made; where it leaves the client
    // area short, the layout is bounded by it too.
    const AboutLayout framed = LayoutAt(textScale, AboutLayout().window.GetPosition());
    if (framed.scale != m_layout.scale || framed.window != m_layout.window)
    {
        m_layout = framed;
        SetPlacement(m_layout.window, m_layout.scale);
    }
    const AboutLayout& layout = m_layout;
    // Looked up while the controls are made: the desktop's font, which
    // making them waits for anyway, then the preferred sizes of the family
    // it is found as, side by side.
    CTextMeasure measuring(*this);
    measuring.Prepare(PreferredFonts(measuring.AsFound(DesktopGuiFont()), FontScaleFor(*this, textScale)));
    auto* banner = new wxStaticBitmap(this, wxID_ANY, PictureForItsPlace(LoadBanner(layout.banner.GetSize())),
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
    CLabel* aboutLine = new CLabel(this, wxID_ANY, kAboutLine,
                                   wxPoint(layout.aboutLineLeft, layout.AboutLineTop(GetClientSize().y)));
    m_controls = {banner,        modulesBox, m_names[0],    m_versions[0], m_names[1],
                  m_versions[1], m_names[2], m_versions[2], serverBox,     guidance,
                  startServer,   m_okButton, aboutLine};
    NameForScreenReaders(*aboutLine, kAboutLine);

    m_okButton->SetDefault();
    m_okButton->SetFocusFromKbd();
    DrawOwnEdgesAndFocus(*this);
    ScaleFocusMark(*this, m_layout.scale);
    FollowDesktopColours();

    FitFonts();
    PlaceRows();
    FollowTextScaleChanges(*this, [this](double newScale) { FollowTextScale(newScale); });
    FollowWorkAreaChanges(*this, [this] { FollowWorkArea(); });

    wxAcceleratorEntry keys[] = {
        {wxACCEL_NORMAL, WXK_ESCAPE, wxID_CANCEL},
        {wxACCEL_CTRL, 'C', wxID_COPY},
        {wxACCEL_CTRL, WXK_INSERT, wxID_COPY},
    };
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(std::size(keys)), keys));
}

void CAboutGUI::PlaceControls()
{
    using C = AboutControl;
    const AboutLayout& layout = m_layout;
    Control(C::Banner)->SetSize(layout.banner);
    Control(C::ModulesBox)->SetSize(layout.modulesBox);
    Control(C::ServerBox)->SetSize(layout.serverBox);
    Control(C::Guidance)->Move(layout.guidance);
    Control(C::StartServerButton)->SetSize(layout.startServerButton);
    Control(C::OkButton)->SetSize(layout.okButton);
    Control(C::AboutLine)->Move(layout.aboutLineLeft, layout.AboutLineTop(GetClientSize().y));
}

AboutLayout CAboutGUI::LayoutAt(double textScale, const wxPoint& origin) const
{
    // A larger desktop font grows the layout as a larger DPI does; the fonts
    // and the frame follow the DPI alone.
    return AboutLayout::ForDesktop(textScale * DesktopFontSizeScale(), WorkAreaAt(origin), origin,
                                   {FrameSizeAt(*this, textScale), FrameSizeAt(*this, 1.0)});
}

void CAboutGUI::FollowWorkArea()
{
    if (IsIconized())
    {
        m_layOutWhenRestored = true;
        return;
    }
    const wxPoint origin = GetPosition();
    const AboutLayout layout = LayoutAt(m_textScale, origin);
    // A change elsewhere on the desktop (another monitor's panel) leaves the
    // window as it is, also where the user has moved it.
    if (layout.scale != m_layout.scale || layout.window.GetSize() != m_layout.window.GetSize() ||
        layout.window.GetPosition() != origin)
        FollowTextScale(m_textScale);
}

void CAboutGUI::FollowTextScale(double textScale)
{
    m_textScale = textScale;
    // A minimised window has no place or client area to lay out from
    // (Windows keeps it at -32000, -32000 with no client area, and a new size
    // does not reach the place it is restored to): it is laid out as it is
    // restored, as a fresh start would lay it out then.
    if (IsIconized())
    {
        m_layOutWhenRestored = true;
        return;
    }
    const AboutLayout layout = LayoutAt(textScale, GetPosition());
    wxLogTrace(kTraceMask, "layout: text scale %.3f, layout scale %.3f, window %dx%d at %d,%d", textScale,
               layout.scale, layout.window.width, layout.window.height, layout.window.x, layout.window.y);
    if (layout.banner.GetSize() != m_layout.banner.GetSize())
        static_cast<wxStaticBitmap*>(Control(AboutControl::Banner))
            ->SetBitmap(PictureForItsPlace(LoadBanner(layout.banner.GetSize())));
    m_layout = layout;
    SetPlacement(layout.window, layout.scale);
    ScaleFocusMark(*this, layout.scale);
    PlaceControls();
    FitFonts();
    // Labels fit themselves to a new text or font, not to a new room; the
    // rows are fitted as they are placed.
    for (AboutControl label : {AboutControl::Guidance, AboutControl::AboutLine})
        static_cast<CLabel*>(Control(label))->Refit();
    PlaceRows();
    Refresh();
}

// The small texts are set in the default GUI font one point smaller and the
// buttons keep the default, as long as the texts fit their places at those
// sizes; where they do not, each group gets the largest size at which it
// fits, in the same family. Measured as the window draws text, with the
// desktop's font resolution.
void CAboutGUI::FitFonts()
{
    CTextMeasure measuring(*this);
    const wxFont base = measuring.AsFound(DesktopGuiFont());
    // Where the toolkit reads another DPI for the window than the one the
    // desktop draws its text at, the sizes asked for make up the difference.
    const double fontScale = FontScaleFor(*this, m_textScale);
    const auto fontAt = [&base, fontScale](double pointSize) { return AtPointSize(base, pointSize * fontScale); };
    const double defaultSize = base.GetFractionalPointSize();
    const MeasureText measure = [&measuring, &fontAt](const wxString& text, double pointSize) {
        return measuring.Extent(text, fontAt(pointSize));
    };
    // The desktop draws text at its text scale times 96 DPI, also where the
    // layout is smaller (a small screen bounds it).
    const double floor = std::ceil(kLegiblePixels * 72 / (96 * std::max(1.0, m_textScale)));

    const MeasureText buttonFor = [this, &measuring, &fontAt](const wxString& label, double pointSize) {
        return measuring.ButtonFor(label, fontAt(pointSize), m_layout.scale);
    };
    const std::vector<TextGroup> groups = SmallTextGroups(m_layout, GetClientSize());
    const std::vector<TextPlace> buttonPlaces = ButtonPlaces(m_layout);

    // Each size is a font lookup, and the sizes asked for together are
    // looked up side by side: the preferred sizes first (asked for already
    // as the window was made), then the ones the measures there point to.
    measuring.Prepare(PreferredFonts(base, fontScale));
    std::vector<double> estimates;
    std::vector<wxFont> estimated;
    for (const TextGroup& group : groups)
    {
        estimates.push_back(EstimatedPointSize(group.places, defaultSize - 1, floor, measure));
        estimated.push_back(fontAt(estimates.back()));
    }
    const double buttonEstimate = EstimatedPointSize(buttonPlaces, defaultSize, floor, buttonFor);
    estimated.push_back(fontAt(buttonEstimate));
    measuring.Prepare(estimated);

    for (std::size_t i = 0; i < groups.size(); ++i)
    {
        const double pointSize = ConfirmedPointSize(groups[i].places, estimates[i], defaultSize - 1, floor, measure);
        const wxFont font = fontAt(pointSize);
        for (const auto& [id, place] : groups[i].controls)
        {
            wxWindow* control = Control(id);
            if (auto* label = dynamic_cast<CLabel*>(control))
                label->SetRoomWidth(groups[i].roomWidths[place]);
            control->SetFont(font);
            // Where even the smallest legible size leaves the about line wider
            // than its room, it ends in an ellipsis before OK (its whole text
            // is still its name to screen readers, and what Ctrl+C copies).
            if (id == AboutControl::AboutLine)
            {
                const wxString shown = wxControl::EscapeMnemonics(EndEllipsizedToWidth(
                    kAboutLine, groups[i].roomWidths[place],
                    [&measure, pointSize](const wxString& text) { return measure(text, pointSize).x; }));
                if (shown != control->GetLabel())
                    control->SetLabel(shown);
            }
        }
    }
    const wxFont buttonFont =
        fontAt(ConfirmedPointSize(buttonPlaces, buttonEstimate, defaultSize, floor, buttonFor));
    for (AboutControl button : {AboutControl::StartServerButton, AboutControl::OkButton})
        if (buttonFont.GetFractionalPointSize() != defaultSize ||
            Control(button)->GetFont().GetFractionalPointSize() != defaultSize)
            Control(button)->SetFont(buttonFont);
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
        m_versions[row]->SetLabelText(shown ? shown->Shown() : wxString());
        NameForScreenReaders(*m_names[row], shown ? shown->name + ", " + shown->Shown() : wxString());
    }
    PlaceRows();
}

void CAboutGUI::PlaceRows()
{
    CTextMeasure measuring(*this);
    const wxFont font = m_names[0]->GetFont();
    const int pitch = measuring.Extent("X\n\nX", font).y - measuring.Extent("X", font).y;
    for (std::size_t row = 0; row < kModuleRowCount; ++row)
    {
        const int down = static_cast<int>(row) * pitch;
        m_names[row]->Move(m_layout.nameColumn + wxPoint(0, down));
        m_versions[row]->Move(m_layout.versionColumn + wxPoint(0, down));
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
    CallAfter([this] { FollowTextScale(m_textScale); });
}

void CAboutGUI::OnCopy(wxCommandEvent&)
{
    std::vector<std::pair<wxString, wxString>> rows;
    for (const ModuleRow& row : m_rows)
        rows.emplace_back(row.name, row.Shown());
    wxClipboardLocker open;
    if (!open)
        return;
    wxTheClipboard->SetData(new wxTextDataObject(CopiedSummary(GetTitle(), rows, kAboutLine)));
    // Handed to a clipboard manager where one runs, so that it outlives the
    // helper.
    wxTheClipboard->Flush();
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
