/*
 * Both helpers pump window events only when a QCoreApplication exists; without one, processing is
 * skipped and waiting becomes a blocking sleep.
 */
#include "EventPump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace platform {

void processPendingEvents() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void waitKeepingWindowResponsive(int milliseconds) {
    if (!QCoreApplication::instance()) {
        QThread::msleep(static_cast<unsigned long>(milliseconds));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    // exec() runs every arriving event until the single-shot timer calls quit.
    loop.exec();
}

} // namespace platform
