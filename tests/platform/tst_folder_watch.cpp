// Folder watches: a change in the folder is told to every watch of it, a watch that ends
// leaves the others of its folder watching, and all of them share one watcher of the
// system, kept for the program's life (closing one makes the kernel wait).
#include "FolderWatch.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using platform::FolderWatch;

namespace {

void touch(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// The program's open watchers of the system, as its file descriptors name them.
int systemWatchers() {
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::Files | QDir::System)) {
        if (QFile::symLinkTarget(fds.filePath(fd)).contains(QLatin1String("inotify")))
            ++count;
    }
    return count;
}

} // namespace

class FolderWatchTest : public QObject {
    Q_OBJECT

private slots:
    void everyWatchOfAFolderHearsOfItsChanges();
    void aMissingFolderIsNotWatched();
    void watchesShareOneSystemWatcher();
};

void FolderWatchTest::everyWatchOfAFolderHearsOfItsChanges() {
    QTemporaryDir folder, other;
    auto first = std::make_unique<FolderWatch>(folder.path());
    FolderWatch second(folder.path());
    FolderWatch elsewhere(other.path());
    QVERIFY(first->watching() && second.watching() && elsewhere.watching());
    QSignalSpy firstHeard(first.get(), &FolderWatch::changed);
    QSignalSpy secondHeard(&second, &FolderWatch::changed);
    QSignalSpy elsewhereHeard(&elsewhere, &FolderWatch::changed);

    touch(folder.filePath(QStringLiteral("page1.pcx")));
    QTRY_VERIFY(firstHeard.count() > 0 && secondHeard.count() > 0);
    QCOMPARE(elsewhereHeard.count(), 0);

    // The first watch ends: the second still hears, the removal of a file included.
    first.reset();
    secondHeard.clear();
    QVERIFY(QFile::remove(folder.filePath(QStringLiteral("page1.pcx"))));
    QTRY_VERIFY(secondHeard.count() > 0);
    QCOMPARE(elsewhereHeard.count(), 0);
}

void FolderWatchTest::aMissingFolderIsNotWatched() {
    QTemporaryDir folder;
    FolderWatch watch(folder.filePath(QStringLiteral("missing")));
    QVERIFY(!watch.watching());
}

void FolderWatchTest::watchesShareOneSystemWatcher() {
    QTemporaryDir folder;
    { FolderWatch first(folder.path()); }
    const int before = systemWatchers();
    QCOMPARE(before, 1);
    for (int i = 0; i < 20; ++i) {
        QTemporaryDir each;
        FolderWatch watch(each.path());
        QVERIFY(watch.watching());
        QCOMPARE(systemWatchers(), 1);
    }
    QCOMPARE(systemWatchers(), 1);
}

QTEST_GUILESS_MAIN(FolderWatchTest)
#include "tst_folder_watch.moc"
