#pragma once

#include <QList>
#include <QString>
#include <QTimer>
#include <QtGlobal>

namespace testsupport {

// True once the process has ended (gone, or only waiting to be reaped).
bool processIsGone(qint64 pid);

// A process still running (not ended and waiting to be reaped), from /proc.
struct RunningProcess {
    qint64 pid = 0;
    qint64 parent = 0;
    qint64 group = 0; // its process group
};
QList<RunningProcess> runningProcesses();

// Ends every started program, as closing the window does, as soon as `file` exists (a
// script writes it once it has started its child), from inside whatever wait is running.
class EndAllWhenFileAppears {
public:
    explicit EndAllWhenFileAppears(const QString& file);

private:
    QTimer timer_;
};

} // namespace testsupport
