#include "captured_log.h"
#include "wx_assert.h"

#include <gtest/gtest.h>

#include <wx/init.h>

// The tests use the toolkit's strings and logging but never a window, so the
// base library alone is initialised and no display is needed.
int main(int argc, char** argv)
{
    FailTestsOnToolkitAsserts();
    testing::InitGoogleTest(&argc, argv);
    wxInitializer toolkit;
    if (!toolkit.IsOk())
        return 2;
    CapturedLog::Install();
    return RUN_ALL_TESTS();
}
