#include "EventPump.h"

#include <QCoreApplication>

namespace platform {

void processPendingEvents() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace platform
