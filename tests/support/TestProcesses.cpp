/*
 * Reads the Linux /proc stat files to tell whether processes have ended and which are still
 * running, and ends every started program once a given file exists, polling from a timer.
 */
#include "TestProcesses.h"

#include "StartedProcess.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>

namespace testsupport {

bool processIsGone(qint64 pid) {
    const QString processFolder =
        pathIn(pathIn(QString(), QStringLiteral("proc")), QString::number(pid));
    QFile stat(pathIn(processFolder, QStringLiteral("stat")));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // The name in parentheses may itself hold ')', so the last one ends it; in "123 (sh) S 1" it
    // is at 7 and the state is the byte at 9, S.
    const qsizetype close = text.lastIndexOf(')');
    const QByteArray state = close > 0 ? text.mid(close + 2, 1) : QByteArray();
    return state == "Z" || state == "X";
}

QList<RunningProcess> runningProcesses() {
    QList<RunningProcess> processes;
    const QString proc = pathIn(QString(), QStringLiteral("proc"));
    for (const QString& name : QDir(proc).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(pathIn(pathIn(proc, name), QStringLiteral("stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        if (close < 0)
            continue;
        // After the name: state, parent, process group.
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        // Skips short entries and ended ones, Z meaning waiting to be reaped and X gone.
        if (fields.size() < 3 || fields[0] == "Z" || fields[0] == "X")
            continue;
        processes.append({pid, fields[1].toLongLong(), fields[2].toLongLong()});
    }
    return processes;
}

EndAllWhenFileAppears::EndAllWhenFileAppears(const QString& file) {
    // Polls every 5 ms; the timer fires only while an event loop runs, and stopping it first makes
    // endAll run once.
    QObject::connect(&timer_, &QTimer::timeout, [this, file] {
        if (QFile::exists(file)) {
            timer_.stop();
            platform::StartedProcess::endAll();
        }
    });
    timer_.start(5);
}

} // namespace testsupport
