#include "RunShutdown.h"

#include "PageConveyor.h"
#include "ProcessRunner.h"
#include "RunFolder.h"

void EndRunsForExit() {
    PageConveyor::finishAllForExit();
    EndAllStartedProcesses();
    RunFolder::removeAllOpen();
}
