#include "app/process_lifetime.h"
#include "app/quorvel_app.h"

// Before the toolkit's own start-up, which follows from the macro below.
[[maybe_unused]] static const bool gProcessPrepared = (PrepareProcess(), true);

wxIMPLEMENT_APP(CQuorvelApp);
