#include "captured_log.h"
#include "wx_assert.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

int main(int argc, char** argv)
{
    FailTestsOnToolkitAsserts();
    testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 2;
    // The toolkit installs its own handler as it starts.
    FailTestsOnToolkitAsserts();
    CapturedLog::Install();
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
