#include "wait_for.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/utils.h>

#include <thread>

bool WaitFor(const std::string& what, const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
        {
            if (condition())
                return true;
            ADD_FAILURE() << "timed out waiting for " << what << " (" << timeout.count() << " ms)";
            return false;
        }
        // The console application's interface, which the toolkit's base
        // library has: the unit tests of the services link that alone.
        if (wxAppConsole* app = wxAppConsole::GetInstance())
            app->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
