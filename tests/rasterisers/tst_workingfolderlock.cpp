// Two copies of the program contending for one working folder.
#include "GhostscriptRasteriser.h"
#include "RasteriserFakes.h"
#include "WorkingFolderLock.h"

#include <QFileInfo>
#include <QLockFile>
#include <QTimer>
#include <QtTest>

namespace {
const QByteArray kOnePage = "printf one > current1.jpg\nrm -f current.pdf\n";
}

class WorkingFolderLockTest : public QObject {
    Q_OBJECT

private slots:
    // While another holder keeps the lock the renderer waits with events running, then
    // does its whole work once the lock is free.
    void waitsForTheOtherHolder() {
        Sandbox box;
        box.installScript("ps", "pdf2tiff.sh", kOnePage);
        const QString source = box.path("report.pdf");
        Sandbox::writeFile(source, "%PDF");
        const QString work = platform::joinPath(box.temp, "ps");

        QLockFile other(lockFilePathFor(work));
        QVERIFY(other.tryLock(0));
        int ticks = 0;
        int ticksAtRelease = -1;
        bool workStartedEarly = true;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        ticker.start(20);
        QTimer::singleShot(300, this, [&] {
            ticksAtRelease = ticks;
            workStartedEarly = QFileInfo::exists(work);
            other.unlock();
        });

        PDF_To_JPG_GS(source, box.ctx);

        QVERIFY(ticksAtRelease > 0);
        QVERIFY(!workStartedEarly);
        QVERIFY(box.feedback.boxSteps.isEmpty());
        QVERIFY(box.state.pagesCreated);
        QCOMPARE(box.outputNames(), QStringList{"report-001.jpg"});
        QVERIFY(!QFileInfo::exists(lockFilePathFor(work)));
    }

    // The lock of a program that died is taken over.
    void staleLockOfDeadProgramIsTakenOver() {
        Sandbox box;
        box.installScript("ps", "pdf2tiff.sh", kOnePage);
        const QString source = box.path("report.pdf");
        Sandbox::writeFile(source, "%PDF");
        const QString lockFile = lockFilePathFor(platform::joinPath(box.temp, "ps"));
        // A process id no program can have, and no host name: judged by the id alone.
        Sandbox::writeFile(lockFile, "2147483646\nrastrelle\n\n");
        // Guard against hanging the suite should the lock never be taken over.
        bool hadToBreak = false;
        QTimer::singleShot(20000, this, [&] {
            hadToBreak = true;
            QFile::remove(lockFile);
        });

        PDF_To_JPG_GS(source, box.ctx);

        QVERIFY(!hadToBreak);
        QVERIFY(box.state.pagesCreated);
    }

    void lockFileBesideWorkingFolder() {
        QCOMPARE(lockFilePathFor(platform::joinPath("t", "ps")),
                 platform::joinPath("t", "ps.lock"));
    }
};

QTEST_MAIN(WorkingFolderLockTest)
#include "tst_workingfolderlock.moc"
