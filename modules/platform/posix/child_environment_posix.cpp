// Linux:
// - a copy of the environment taken during static initialisation, before
//   the toolkit changes the helper's own (G_FILENAME_ENCODING, for one).
// Left to the OS: the environment itself.
#include "modules/platform/posix/child_environment.h"

#include <string>
#include <vector>

extern char** environ;

namespace
{
class EnvironmentCopy
{
public:
    EnvironmentCopy()
    {
        for (char** entry = environ; entry && *entry; ++entry)
            m_entries.emplace_back(*entry);
        for (std::string& entry : m_entries)
            m_pointers.push_back(entry.data());
        m_pointers.push_back(nullptr);
    }
    char* const* get() const { return m_pointers.data(); }

private:
    std::vector<std::string> m_entries;
    std::vector<char*> m_pointers;
};

// Taken during static initialisation, before main and so before the toolkit.
const EnvironmentCopy gStartupEnvironment;
}

char* const* StartupEnvironment()
{
    return gStartupEnvironment.get();
}
