#pragma once

#include "gui/dialog.h"

#include <chrono>
#include <optional>
#include <vector>

class CButton;
class CLabel;
class wxCommandEvent;
class wxPaintEvent;
class wxSizeEvent;

// The helper's one window: banner, module rows, server guidance and buttons.
class CAboutGUI : public CDialog
{
public:
    CAboutGUI();

    void RefreshModules();
    void AppendModuleVersion(const wxString& name, const wxString& program, bool isLast);

private:
    void OnHide(wxCommandEvent& event);
    void OnStartServer(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnResized(wxSizeEvent& event);
    void FitFonts(const std::vector<wxWindow*>& smallTexts, const std::vector<wxWindow*>& buttons);

    CButton* m_okButton = nullptr;
    CLabel* m_nameColumn = nullptr;
    CLabel* m_versionColumn = nullptr;
    CLabel* m_aboutLine = nullptr;
    // The end of the time the module runs of a refresh share.
    std::optional<std::chrono::steady_clock::time_point> m_probeDeadline;

    wxDECLARE_EVENT_TABLE();
};

inline constexpr wxWindowID kOkButtonId = 0;
inline constexpr wxWindowID kStartServerButtonId = 2;

// The module rows' display names, in display order.
const std::vector<wxString>& ModuleDisplayNames();

extern const wxString kGuidanceText;
extern const wxString kAboutLine;
