#pragma once

// For an exit that does not unwind (the window closed in the middle of a run, a signal on
// the command line): ends every program the runs started, converter and scripts with what
// they started, then removes the runs' working folders with their page images.
void EndRunsForExit();
