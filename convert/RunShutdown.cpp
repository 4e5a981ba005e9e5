/*
 * Ends conveyors and started programs before removing the run folders they work in.
 */
#include "RunShutdown.h"

#include "PageConveyor.h"
#include "RunFolder.h"
#include "StartedProcess.h"

void EndRunsForExit() {
    PageConveyor::finishAllForExit();
    platform::StartedProcess::endAll();
    RunFolder::removeAllOpen();
}
