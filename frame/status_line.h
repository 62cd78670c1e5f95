// The status lines: framed panes of short state texts along the bottom of a window.
#pragma once

// Every pane of the main frame's status line shown afresh (nothing while there is none).
void RefreshMainStatusLine();
