// A floor for the helper's start-up: the same three module runs with plain
// posix_spawn and waitpid, then a dialog of the same size, with the banner
// decoded the toolkit's way (FLOOR_WITH_BANNER) or, in its place, one label
// and one button in the default font: what any program that shows text pays
// for its first font. FLOOR_ONE_RUN: one run instead of three, its output
// read to the end before it is waited for, the least any program that shows
// the module's answer waits for a slow module.
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef FLOOR_WITH_BANNER
#include "resources/banner.xpm"
#endif

extern char** environ;

namespace
{
void RunModuleOnce(const std::string& program)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    std::string path = program;
    std::string argument = "--version";
    char* argv[] = {path.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, environ) == 0;
    close(ends[1]);
    char buffer[4096];
    while (started && read(ends[0], buffer, sizeof buffer) > 0)
    {
    }
    close(ends[0]);
    if (started)
        waitpid(pid, nullptr, 0);
    posix_spawn_file_actions_destroy(&actions);
}

#ifdef FLOOR_ONE_RUN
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
        const std::string module = std::string(wxGetCwd().fn_str()) + "/cli/Quillmark.exe";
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
