// PageImageSnapshot: which JPEGs a renderer wrote, and which were the user's all along.
#include "EngineTestSupport.h"
#include "PageImageSnapshot.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace enginetest;

namespace {

// A file as the user left it long ago.
void writeOldFile(const QString& path, const QByteArray& bytes) {
    // The file's time is set an hour back, so a write just after the snapshot, in the same second,
    // still gets a different time.
    writeBytes(path, bytes);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                             QFileDevice::FileModificationTime));
}

} // namespace

class PageImageSnapshotTest : public QObject {
    Q_OBJECT

private slots:
    void newOrChanged_data();
    void newOrChanged();
    void missingFolderHasNoFiles();
};

void PageImageSnapshotTest::newOrChanged_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("counts");
    QTest::newRow("untouched") << "none" << false;
    QTest::newRow("written after the snapshot") << "new" << true;
    QTest::newRow("rewritten, same size") << "rewrite" << true;
    QTest::newRow("grown") << "grow" << true;
    QTest::newRow("replaced by a copy with the same time") << "replace" << true;
    QTest::newRow("upper-case name written") << "upper" << true;
}

void PageImageSnapshotTest::newOrChanged() {
    QFETCH(QString, change);
    QFETCH(bool, counts);
    QTemporaryDir dir;
    // The upper-case name checks that names written in upper case are seen as well.
    const QString name =
        change == QLatin1String("upper") ? QStringLiteral("PAGE.JPG") : QStringLiteral("page.jpg");
    const QString path = pathIn(dir.path(), name);
    // The "new" and "upper" rows start with no page file at all.
    if (change != QLatin1String("new") && change != QLatin1String("upper"))
        writeOldFile(path, "original");
    // other.jpg is never touched, so it must never count as new or changed.
    writeOldFile(pathIn(dir.path(), QStringLiteral("other.jpg")), "other");

    const PageImageSnapshot before = PageImageSnapshot::take(dir.path());

    if (change == QLatin1String("new") || change == QLatin1String("upper")) {
        writeBytes(path, "page");
    } else if (change == QLatin1String("rewrite")) {
        // The rewrite keeps the same 8-byte size, and only the time moves.
        writeBytes(path, "ORIGINAL");
    } else if (change == QLatin1String("grow")) {
        // The file is back-dated again, so its size is what differs.
        writeOldFile(path, "original and more");
    } else if (change == QLatin1String("replace")) {
        // A copy with the same bytes and the same modification time replaces the page by rename,
        // so neither size nor time tells the two apart.
        const QString copy = pathIn(dir.path(), QStringLiteral("copy.tmp"));
        QVERIFY(QFile::copy(path, copy));
        QFile file(copy);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(
            file.setFileTime(QFileInfo(path).lastModified(), QFileDevice::FileModificationTime));
        file.close();
        QVERIFY(::rename(QFile::encodeName(copy).constData(),
                         QFile::encodeName(path).constData()) == 0);
    }

    QCOMPARE(before.isNewOrChanged(dir.path(), name), counts);
    QVERIFY(!before.isNewOrChanged(dir.path(), QStringLiteral("other.jpg")));
}

void PageImageSnapshotTest::missingFolderHasNoFiles() {
    QTemporaryDir dir;
    const QString folder = pathIn(dir.path(), QStringLiteral("absent"));
    const PageImageSnapshot before = PageImageSnapshot::take(folder);
    // A missing folder gives an empty snapshot, so any file found there later counts as new.
    QCOMPARE(before.size(), 0);
    QVERIFY(before.isNewOrChanged(folder, QStringLiteral("page.jpg")));
}

QTEST_MAIN(PageImageSnapshotTest)
#include "tst_page_image_snapshot.moc"
