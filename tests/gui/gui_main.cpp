#include "captured_log.h"
#include "wx_assert.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    FailTestsOnToolkitAsserts();
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        // Started straight from the build folder without an X server.
        std::fprintf(stderr, "%s: the toolkit could not start (DISPLAY is \"%s\"); the GUI tests need an X "
                             "server: run them through scripts/with-xvfb, as ctest does\n",
                     argv[0], std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 2;
    }
    // The toolkit installs its own handler as it starts.
    FailTestsOnToolkitAsserts();
    CapturedLog::Install();
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
