// The demo installation's stand-in for the product's desktop application:
// started with "showServerUI", it opens a small "Server overview" window.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

class ServerOverviewApp : public wxApp
{
public:
    bool OnInit() override
    {
        wxString arguments;
        for (int i = 1; i < argc; ++i)
            arguments += (i > 1 ? " " : "") + argv[i];
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Server overview", wxDefaultPosition,
                                  wxSize(420, 160));
        auto* text = new wxStaticText(frame, wxID_ANY,
                                      "Merrow Quillmark (demo stand-in)\n\nStarted with: " + arguments +
                                          "\nIn: " + wxGetCwd());
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(text, 1, wxALL | wxEXPAND, 16);
        frame->SetSizer(sizer);
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(ServerOverviewApp);
