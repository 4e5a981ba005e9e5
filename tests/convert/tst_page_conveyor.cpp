// The converter queue at the program's end.
#include "PageConveyor.h"

#include <QStandardPaths>
#include <QStringList>
#include <QTest>

class PageConveyorTest : public QObject {
    Q_OBJECT
private slots:
    // Ending lets events run (deleting the last page image does), and a renderer may hand
    // over more pages then: they are dropped, never waited for.
    void pagesHandedOverWhileEndingAreDropped() {
        const QString shell = QStandardPaths::findExecutable(QStringLiteral("sh"));
        if (shell.isEmpty())
            QSKIP("needs a POSIX shell");
        PageConveyor* conveyor = nullptr;
        int done = 0;
        PageConveyor queue(
            shell,
            [](const PageJob&) {
                return QStringList{QStringLiteral("-c"), QStringLiteral("sleep 0.2")};
            },
            [&](const PageResult&) {
                ++done;
                for (int page = 2; page <= 4; ++page) {
                    PageJob job;
                    job.page = page;
                    conveyor->add(job);
                }
                conveyor->waitUntilAtMost(1);
            });
        conveyor = &queue;
        PageJob first;
        first.page = 1;
        queue.add(first);
        PageConveyor::finishAllForExit();
        QCOMPARE(done, 1);
        QCOMPARE(queue.pending(), 0);
    }
};

QTEST_GUILESS_MAIN(PageConveyorTest)
#include "tst_page_conveyor.moc"
