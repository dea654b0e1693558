#include "app/display_backend.h"

void PreferAnX11Display() {}
