#include "TestProcesses.h"

#include "StartedProcess.h"
#include "TestFiles.h"

#include <QFile>

namespace testsupport {

bool processIsGone(qint64 pid) {
    const QString processFolder =
        pathIn(pathIn(QString(), QStringLiteral("proc")), QString::number(pid));
    QFile stat(pathIn(processFolder, QStringLiteral("stat")));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    const QByteArray state = close > 0 ? text.mid(close + 2, 1) : QByteArray();
    return state == "Z" || state == "X";
}

EndAllWhenFileAppears::EndAllWhenFileAppears(const QString& file) {
    QObject::connect(&timer_, &QTimer::timeout, [this, file] {
        if (QFile::exists(file)) {
            timer_.stop();
            platform::StartedProcess::endAll();
        }
    });
    timer_.start(5);
}

} // namespace testsupport
