// A floor for the helper's start-up: the same three module runs, run as
// plainly as the platform runs a program (floor_run.h), then a dialog of the
// same size, with the banner decoded the toolkit's way (FLOOR_WITH_BANNER)
// or, in its place, one label and one button in the default font: what any
// program that shows text pays for its first font. FLOOR_ONE_RUN: one run
// instead of three, its output read to the end before it is waited for, the
// least any program that shows the module's answer waits for a slow module.
// FLOOR_NO_RUN: the dialog alone.
#include "bench/floor_run.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#ifdef FLOOR_WITH_BANNER
#include "resources/banner.xpm"
#endif

namespace
{
#if defined(FLOOR_NO_RUN)
constexpr int kRuns = 0;
#elif defined(FLOOR_ONE_RUN)
constexpr int kRuns = 1;
#else
constexpr int kRuns = 3;
#endif
}

class FloorApp : public wxApp
{
public:
    bool OnInit() override
    {
        const wxString separator(wxFILE_SEP_PATH);
        const std::string module = (wxGetCwd() + separator + "cli" + separator + "Quillmark.exe").ToStdString();
        for (int run = 0; run < kRuns; ++run)
            RunModuleOnce(module);
        wxDialog dialog(nullptr, wxID_ANY, FLOOR_TITLE, wxPoint(50, 50), wxSize(644, 580));
#ifdef FLOOR_WITH_BANNER
        new wxStaticBitmap(&dialog, wxID_ANY, wxBitmap(banner_xpm), wxPoint(0, 0));
#else
        new wxStaticText(&dialog, wxID_ANY, "Version: 14.2.0.1187 (x64)", wxPoint(20, 340));
        new wxButton(&dialog, wxID_ANY, "OK", wxPoint(510, 513), wxSize(120, 23));
#endif
        dialog.ShowModal();
        return false;
    }
};

wxIMPLEMENT_APP(FloorApp);
