/*
 * Reports wxWidgets assertion failures as GoogleTest failures at the assertion's own file and
 * line.
 */
#include "wx_assert.h"

#include <gtest/gtest.h>

#include <wx/debug.h>
#include <wx/string.h>

namespace
{
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg)
{
    // This failure is non-fatal: the handler returns and the code after the assertion runs on.
    ADD_FAILURE_AT(file.utf8_str(), line)
        << "wx assertion in " << func.utf8_str() << ": " << cond.utf8_str() << " " << msg.utf8_str();
}
}

void FailTestsOnToolkitAsserts()
{
    wxSetAssertHandler(FailOnAssert);
}
