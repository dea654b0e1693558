#include "app/quorvel_app.h"

wxIMPLEMENT_APP(CQuorvelApp);
