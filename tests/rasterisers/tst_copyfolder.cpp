// Copying the installation's script folder into the working folder.
#include "CopyFolder.h"
#include "RuntimeError.h"
#include "Separator.h"
#include "TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

// Each private slot runs as one test case under QTEST_MAIN. The source and destination trees are
// built in a QTemporaryDir that is removed when the case ends.
class CopyFolderTest : public QObject {
    Q_OBJECT

private slots:
    // The source holds an executable script, a dot file, a file two folders down and a read-only
    // file. The destination already holds an older run.sh and a file of its own. The copy must
    // replace run.sh, carry the mode bits across, reach hidden and nested entries, and leave
    // extra.txt untouched.
    void copiesTreeOverExistingDestination() {
        QTemporaryDir root;
        const QString from = platform::joinPath(root.path(), "from");
        const QString to = platform::joinPath(root.path(), "to");
        const QString sub = platform::joinPath(from, "lib");
        QDir().mkpath(platform::joinPath(sub, "deep"));
        writeBytes(platform::joinPath(from, "run.sh"), "new script");
        QFile::setPermissions(platform::joinPath(from, "run.sh"), QFileDevice::ReadOwner |
                                                                      QFileDevice::WriteOwner |
                                                                      QFileDevice::ExeOwner);
        writeBytes(platform::joinPath(from, ".hidden"), "h");
        writeBytes(platform::joinPath(platform::joinPath(sub, "deep"), "f.txt"), "deep");
        const QString readOnly = platform::joinPath(from, "fixed.txt");
        writeBytes(readOnly, "fixed");
        // The owner may only read this file, so in the second round the copy has to overwrite a
        // destination file that the first round left without write permission.
        QFile::setPermissions(readOnly, QFileDevice::ReadOwner);

        QDir().mkpath(to);
        writeBytes(platform::joinPath(to, "run.sh"), "old script");
        writeBytes(platform::joinPath(to, "extra.txt"), "kept");

        // Twice: the second copy overwrites what the first made, read-only files included.
        for (int round = 0; round < 2; ++round) {
            CopyFolder(from, to);
            QCOMPARE(readAll(platform::joinPath(to, "run.sh")), QByteArray("new script"));
            QVERIFY(QFile::permissions(platform::joinPath(to, "run.sh")) & QFileDevice::ExeOwner);
            // Masking with WriteOwner and comparing with an empty set checks that the read-only
            // mode travelled with the copy.
            QCOMPARE(QFile::permissions(platform::joinPath(to, "fixed.txt")) &
                         QFileDevice::WriteOwner,
                     QFileDevice::Permissions());
            QCOMPARE(readAll(platform::joinPath(to, ".hidden")), QByteArray("h"));
            QCOMPARE(readAll(platform::joinPath(
                         platform::joinPath(platform::joinPath(to, "lib"), "deep"), "f.txt")),
                     QByteArray("deep"));
            // A file that exists only in the destination survives, so the copy merges into the
            // folder rather than replacing it.
            QCOMPARE(readAll(platform::joinPath(to, "extra.txt")), QByteArray("kept"));
        }
    }

    // A missing source must raise the platform RuntimeError carrying ErrPathNotFound and its text,
    // and must not create the destination first.
    void missingSourceRaisesPathNotFound() {
        QTemporaryDir root;
        const QString to = platform::joinPath(root.path(), "to");
        try {
            CopyFolder(platform::joinPath(root.path(), "absent"), to);
            // Reached only if CopyFolder returned without throwing.
            QFAIL("no error raised");
        } catch (const platform::RuntimeError& error) {
            QCOMPARE(error.number(), int(platform::ErrPathNotFound));
            QCOMPARE(error.description(), QString("Path not found"));
        }
        QVERIFY(!QFileInfo::exists(to));
    }
};

QTEST_MAIN(CopyFolderTest)
#include "tst_copyfolder.moc"
