// The part of a program's run that is the same on every OS; each OS's run is
// its Impl (modules/platform/<os>/program_run.h), chosen in CMakeLists.txt.
#include "modules/runner.h"

#include QUILLMARK_PROGRAM_RUN_H

#include <utility>

CProgramRun::CProgramRun(const wxString& program, const std::vector<wxString>& arguments, OutputSink sink)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->sink = std::move(sink);
    m_impl->Start(program, arguments);
}

CProgramRun::~CProgramRun()
{
    m_impl->Finish(true);
}

const RunOutcome& CProgramRun::Outcome() const
{
    return m_impl->outcome;
}
