#pragma once

// Xlib keeps one handler for a lost display for the whole process: from now
// on, a display the helper has open that goes away ends the helper as every
// run ends (-1, its lock files removed). Set after the toolkit has opened its
// display, as the toolkit sets its own then.
void EndHelperWhenXDisplayIsLost();
