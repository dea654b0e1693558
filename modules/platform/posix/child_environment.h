#pragma once

// The environment the helper was started with, for the programs it starts.
// The toolkit changes the helper's own environment as it starts up (it sets
// G_FILENAME_ENCODING, for one), and those changes are its own business.
char* const* StartupEnvironment();
