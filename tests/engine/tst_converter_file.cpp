// The converter file: where it goes, how it is written, and when it is refused.
#include "ConverterFile.h"
#include "EngineTestSupport.h"
#include "RuntimeError.h"
#include "Separator.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace enginetest;

namespace {

// lstat reads a symbolic link's own mode, not its target's. Only the permission bits, including
// setuid and sticky, are kept. A failed lstat leaves info zeroed, so the result is 0.
mode_t modeOf(const QString& path) {
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// chmod's result is not checked, so a failed change shows up only in later comparisons.
void setMode(const QString& path, mode_t mode) {
    ::chmod(QFile::encodeName(path).constData(), mode);
}

} // namespace

class ConverterFileTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pathIsInTheTemporaryFolder_data();
    void pathIsInTheTemporaryFolder();
    void missingResourceRaises();
    void writesTheConverterForTheOwnerOnly();
    void existingConverterIsUsedUnchanged();
    void emptyBytesWriteNothing();
    void safetyCheck_data();
    void safetyCheck();
    void unrunnableSafeConverterIsMadeRunnable();

private:
    // A new temporary folder is made for each test function in init and deleted in cleanup.
    QTemporaryDir* dir_ = nullptr;
    QByteArray oldTemp_;
};

void ConverterFileTest::init() {
    dir_ = new QTemporaryDir;
    // TEMP points into the test's own folder, so ConverterPath never touches the real temporary
    // folder. The old value comes back in cleanup.
    oldTemp_ = qgetenv("TEMP");
    qputenv("TEMP", QFile::encodeName(dir_->path()));
}

void ConverterFileTest::cleanup() {
    qputenv("TEMP", oldTemp_);
    delete dir_;
}

void ConverterFileTest::pathIsInTheTemporaryFolder_data() {
    QTest::addColumn<bool>("trailingSeparator");
    QTest::newRow("plain") << false;
    QTest::newRow("TEMP ends in a separator") << true;
}

void ConverterFileTest::pathIsInTheTemporaryFolder() {
    QFETCH(bool, trailingSeparator);
    // Even when TEMP ends in a separator, the expected path adds another. For example, "/t/x/"
    // gives "/t/x//nconvert.exe".
    const QString temp = dir_->path() + (trailingSeparator ? platform::separator() : QString());
    qputenv("TEMP", QFile::encodeName(temp));
    QCOMPARE(ConverterPath(), temp + platform::separator() + QStringLiteral("nconvert.exe"));
}

void ConverterFileTest::missingResourceRaises() {
    // This test program carries no converter.
    try {
        LoadConverterResource();
        QFAIL("no error raised");
    } catch (const platform::RuntimeError& error) {
        // A missing resource raises error number 5 and names the resource path.
        QCOMPARE(error.number(), 5);
        QVERIFY(error.description().contains(QStringLiteral(":/CUSTOM/101")));
    }
}

void ConverterFileTest::writesTheConverterForTheOwnerOnly() {
    // The literal is split because "\x7fE" would read E as part of the hex escape. The length 20
    // is given explicitly.
    const QByteArray bytes("\x7f"
                           "ELF converter bytes",
                           20);
    EnsureConverterFile(bytes);
    QCOMPARE(readAll(ConverterPath()), bytes);
    // A new file is written with mode 0700: owner read, write and run only.
    QCOMPARE(modeOf(ConverterPath()), mode_t(0700));
}

void ConverterFileTest::existingConverterIsUsedUnchanged() {
    writeBytes(ConverterPath(), "mine");
    setMode(ConverterPath(), 0750);
    // An existing file is left as it is: neither the other bytes nor a new mode replace it.
    EnsureConverterFile("other bytes");
    QCOMPARE(readAll(ConverterPath()), QByteArray("mine"));
    QCOMPARE(modeOf(ConverterPath()), mode_t(0750));
}

void ConverterFileTest::emptyBytesWriteNothing() {
    // Empty bytes raise an error and create no file.
    QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, EnsureConverterFile(QByteArray()));
    QVERIFY(!QFile::exists(ConverterPath()));
}

void ConverterFileTest::safetyCheck_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("safe");

    QTest::newRow("owner only") << "file" << 0700 << 0700 << true;
    QTest::newRow("others may read and run") << "file" << 0755 << 0755 << true;
    // Write access for the group or for others on the file is refused, whatever else holds.
    QTest::newRow("anyone may write") << "file" << 0777 << 0700 << false;
    QTest::newRow("group may write") << "file" << 0770 << 0700 << false;
    QTest::newRow("others may write") << "file" << 0702 << 0700 << false;
    QTest::newRow("folder anyone may change") << "file" << 0700 << 0777 << false;
    // A folder anyone may write to is refused unless it has the sticky bit, as a shared temporary
    // folder does.
    QTest::newRow("sticky shared folder") << "file" << 0700 << 01777 << true;
    // The link is refused even though its target itself has a safe mode.
    QTest::newRow("symbolic link to a safe file") << "link" << 0700 << 0700 << false;
    QTest::newRow("a folder") << "folder" << 0700 << 0700 << false;
    QTest::newRow("missing") << "missing" << 0700 << 0700 << false;
    QTest::newRow("someone else's") << "foreign" << 0700 << 0700 << false;
}

void ConverterFileTest::safetyCheck() {
    QFETCH(QString, kind);
    QFETCH(int, fileMode);
    QFETCH(int, folderMode);
    QFETCH(bool, safe);
    const QString folder = pathIn(dir_->path(), QStringLiteral("place"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = pathIn(folder, QStringLiteral("nconvert.exe"));
    const QString real = pathIn(dir_->path(), QStringLiteral("real.exe"));
    if (kind == QLatin1String("file") || kind == QLatin1String("foreign")) {
        writeBytes(path, "x");
        setMode(path, mode_t(fileMode));
    } else if (kind == QLatin1String("link")) {
        writeBytes(real, "x");
        setMode(real, mode_t(fileMode));
        QVERIFY(QFile::link(real, path));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    }
    if (kind == QLatin1String("foreign")) {
        // Only root may give a file to another user id, so the row is skipped for anyone else.
        if (::getuid() != 0)
            QSKIP("giving a file to someone else needs root");
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    }
    // The folder's mode is set after the file is in place.
    setMode(folder, mode_t(folderMode));

    bool refused = false;
    try {
        CheckConverterIsSafeToRun(path);
    } catch (const platform::RuntimeError& error) {
        refused = true;
        QVERIFY(error.description().contains(path));
        // The refusal names the path and ends with this fixed sentence.
        QVERIFY(error.description().endsWith(QStringLiteral(
            "is not owned by you or can be changed by others; it was not started.")));
    }
    // The folder goes back to 0700 before the comparison, because a failing QCOMPARE returns early
    // and the folder must still be removable.
    setMode(folder, 0700);
    QCOMPARE(refused, !safe);
}

void ConverterFileTest::unrunnableSafeConverterIsMadeRunnable() {
    writeBytes(ConverterPath(), "x");
    // A mode of 0600 is safe but cannot run, so the check must widen it to exactly 0700.
    setMode(ConverterPath(), 0600);
    CheckConverterIsSafeToRun(ConverterPath());
    QCOMPARE(modeOf(ConverterPath()), mode_t(0700));
}

QTEST_MAIN(ConverterFileTest)
#include "tst_converter_file.moc"
