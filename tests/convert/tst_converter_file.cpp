// The converter file: where it goes, how it is written, and when it is refused.
#include "ConverterFile.h"
#include "RuntimeError.h"
#include "Separator.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport;

namespace {

// Reads the path itself with lstat, so a symbolic link reports its own bits rather than its
// target's; the 07777 mask keeps the setuid, setgid and sticky bits along with the permissions,
// and a failed lstat leaves the zeroed record, giving 0.
mode_t modeOf(const QString& path) {
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// chmod follows symbolic links and its result is ignored, so a failed change shows up only in the
// checks that come after it.
void setMode(const QString& path, mode_t mode) {
    ::chmod(QFile::encodeName(path).constData(), mode);
}

// Full lstat record of the path itself, used to compare inode numbers, owners and file types
// before and after a call; when lstat fails, the record stays zero-initialised.
struct stat statOf(const QString& path) {
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

// A converter that shows it ran.
const QByteArray kScript = "#!/bin/sh\necho converted\n";

// Runs the converter file and returns what it printed.
QByteArray runOutput(const QString& path) {
    // Waits at most ten seconds. Output is returned only for exit code 0, otherwise an empty
    // array, so a converter that ran but failed never matches the expected line.
    QProcess process;
    process.start(path, QStringList());
    process.waitForFinished(10000);
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
}

// Names in the folder other than the converter's: temporaries left behind.
QStringList othersIn(const QString& folder) {
    // Hidden and System are included so dot-files and other unusual entries left by an interrupted
    // write are also counted; once the converter's own name is removed, an empty list means
    // nothing else was left beside it.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral("nconvert.exe"));
    return names;
}

// User id that files and links are given when they must belong to someone else; the refusals below
// name it as "user id 65534", and links made through runuser as nobody are checked to carry it.
constexpr uid_t kNobody = 65534;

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
    void whatIsNotTheConverterIsReplaced_data();
    void whatIsNotTheConverterIsReplaced();
    void theRightConverterIsLeftAsItIs();
    void othersFilesAndFoldersAreLeftAlone_data();
    void othersFilesAndFoldersAreLeftAlone();
    void sharedTempKeepsTheConverterInAFolderOfTheUsers();
    void linksPlantedInASharedTempAreNeverFollowed();
    void emptyBytesWriteNothing();
    void safetyCheck_data();
    void safetyCheck();
    void unrunnableSafeConverterIsMadeRunnable();

private:
    // Created anew by init and deleted by cleanup, which removes the folder and everything a test
    // put in it; TEMP points here, so ConverterPath resolves inside it.
    QTemporaryDir* dir_ = nullptr;
    // TEMP as it was before init, put back by cleanup so that one test's folder never becomes TEMP
    // for the next test.
    QByteArray oldTemp_;
};

void ConverterFileTest::init() {
    dir_ = new QTemporaryDir;
    oldTemp_ = qgetenv("TEMP");
    // Every test starts with TEMP set to its own empty folder; tests that point TEMP elsewhere
    // just overwrite it, and cleanup still restores the saved value.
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
    // In both rows the expected path is TEMP's text exactly as set, followed by one separator and
    // the file name, so ConverterPath must use TEMP as it stands.
    const QString temp = dir_->path() + (trailingSeparator ? platform::separator() : QString());
    qputenv("TEMP", QFile::encodeName(temp));
    QCOMPARE(ConverterPath(), temp + platform::separator() + QStringLiteral("nconvert.exe"));
}

// The converter resource the engine carries: its registration, undone while one test runs.
static void initConverterResource() {
    // These macros are kept outside any namespace because they declare the resource's registration
    // functions at the scope where they appear.
    Q_INIT_RESOURCE(converter);
}
static void cleanupConverterResource() {
    Q_CLEANUP_RESOURCE(converter);
}

void ConverterFileTest::missingResourceRaises() {
    // As in a program built without the converter.
    QVERIFY(QFile::exists(QStringLiteral(":/CUSTOM/101")));
    // The resource is unregistered before the guard is made, so the guard registers it again
    // exactly once on every way out, including QFAIL's early return and an unexpected exception;
    // later tests then still find it.
    cleanupConverterResource();
    const auto restore = qScopeGuard([] { initConverterResource(); });
    QVERIFY(!QFile::exists(QStringLiteral(":/CUSTOM/101")));
    try {
        // Must throw RuntimeError number 5 whose description names the missing resource path; if
        // it returns normally, QFAIL reports that.
        LoadConverterResource();
        QFAIL("no error raised");
    } catch (const platform::RuntimeError& error) {
        QCOMPARE(error.number(), 5);
        QVERIFY(error.description().contains(QStringLiteral(":/CUSTOM/101")));
    }
}

void ConverterFileTest::writesTheConverterForTheOwnerOnly() {
    // The length of 20 is given explicitly, so the array holds exactly the literal's bytes, first
    // byte included.
    const QByteArray bytes("\x7f"
                           "ELF converter bytes",
                           20);
    // Written into the empty TEMP folder; afterwards the file must hold exactly these bytes and
    // have mode 0700, so only the owner may read, write or run it.
    EnsureConverterFile(bytes);
    QCOMPARE(readAll(ConverterPath()), bytes);
    QCOMPARE(modeOf(ConverterPath()), mode_t(0700));
}

void ConverterFileTest::whatIsNotTheConverterIsReplaced_data() {
    // Each row describes what already sits at the converter's path: "missing" writes nothing and
    // ignores its mode, "file" writes the content with the mode, and "link" makes the path a link
    // to a file holding the content.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("mode");

    QTest::newRow("nothing there") << "missing" << QByteArray() << 0;
    QTest::newRow("empty file") << "file" << QByteArray() << 0700;
    QTest::newRow("another program") << "file" << QByteArray("#!/bin/sh\nexit 1\n") << 0700;
    QTest::newRow("longer file") << "file" << kScript + kScript << 0700;
    QByteArray changed = kScript;
    // Flips the lowest bit of the middle byte while keeping the length: kScript is 25 bytes, so
    // index 12, the 'h' of "echo", becomes 'i'. A size comparison alone therefore cannot tell this
    // row from the converter.
    changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 1);
    QTest::newRow("as long, one byte changed") << "file" << changed << 0700;
    // The next two rows have the right bytes but the wrong mode, so they show that matching
    // content alone does not keep a file.
    QTest::newRow("the converter, others may write") << "file" << kScript << 0777;
    QTest::newRow("the converter, not runnable") << "file" << kScript << 0600;
    QTest::newRow("symbolic link of the user's") << "link" << kScript << 0700;
}

void ConverterFileTest::whatIsNotTheConverterIsReplaced() {
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(int, mode);
    const QString path = ConverterPath();
    const QString target = pathIn(dir_->path(), QStringLiteral("target"));
    if (kind == QLatin1String("file")) {
        writeBytes(path, content);
        setMode(path, mode_t(mode));
    } else if (kind == QLatin1String("link")) {
        // Whatever the link points to is never written through it.
        QVERIFY(QDir().mkpath(target));
        // The content goes into a file inside the "target" folder, and the converter's path
        // becomes a link to it.
        writeBytes(pathIn(target, QStringLiteral("x")), content);
        QVERIFY(QFile::link(pathIn(target, QStringLiteral("x")), path));
    }

    EnsureConverterFile(kScript);

    // The checks use lstat, so a link that survived would fail S_ISREG; the mode must be 0700 and
    // the content exactly kScript.
    QVERIFY(S_ISREG(statOf(path).st_mode));
    QCOMPARE(modeOf(path), mode_t(0700));
    QCOMPARE(readAll(path), kScript);
    // Only the "target" folder of the link row may remain beside the converter, so no temporary
    // file from the replacement is left behind.
    QCOMPARE(othersIn(dir_->path()),
             kind == QLatin1String("link") ? QStringList{QStringLiteral("target")} : QStringList());
    if (kind == QLatin1String("link"))
        QCOMPARE(readAll(pathIn(target, QStringLiteral("x"))), content);
    // The newly written file must also pass the check made before running it, and it must actually
    // run and print the converter's line.
    CheckConverterIsSafeToRun(path);
    QCOMPARE(runOutput(path), QByteArray("converted\n"));
}

void ConverterFileTest::theRightConverterIsLeftAsItIs() {
    EnsureConverterFile(kScript);
    const struct stat before = statOf(ConverterPath());
    EnsureConverterFile(kScript);
    const struct stat after = statOf(ConverterPath());
    // The same inode and the same nanosecond part of the modification time show that the matching
    // file was neither replaced, which would give a new inode, nor rewritten in place, which would
    // give a new time.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

void ConverterFileTest::othersFilesAndFoldersAreLeftAlone_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    // Each reason is expected in the description right after the path and a space.
    QTest::newRow("a folder in the way") << "folder"
                                         << "is a folder";
    QTest::newRow("someone else's file") << "foreign file"
                                         << "belongs to another user";
    QTest::newRow("someone else's symbolic link")
        << "foreign link"
        << "belongs to another user (user id 65534) and is a symbolic link";
}

void ConverterFileTest::othersFilesAndFoldersAreLeftAlone() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // Giving a file to another user with chown needs root, so the foreign rows are skipped
    // otherwise; the folder row runs for any user.
    if (kind.startsWith(QLatin1String("foreign")) && ::getuid() != 0)
        QSKIP("giving a file to someone else needs root");
    const QString path = ConverterPath();
    const QString target = pathIn(dir_->path(), QStringLiteral("target"));
    // This file must survive untouched; in the link row it is what the foreign link points to.
    writeBytes(target, "someone's");
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("foreign file")) {
        writeBytes(path, "someone's");
        QCOMPARE(::chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
    } else {
        QVERIFY(QFile::link(target, path));
        // lchown changes the owner of the link itself, so the link is foreign while its target
        // still belongs to the test's user.
        QCOMPARE(::lchown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
    }
    // Recorded so the inode can be compared afterwards, showing the thing in the way was neither
    // replaced nor removed.
    const struct stat before = statOf(path);

    try {
        EnsureConverterFile(kScript);
        QFAIL("no error raised");
    } catch (const platform::RuntimeError& error) {
        // The refusal is error 70; its description holds the path, a space and the row's reason,
        // and it ends by saying the thing was left as it is. QVERIFY2 prints the whole description
        // if the check fails.
        QCOMPARE(error.number(), 70);
        QVERIFY2(error.description().contains(path + QLatin1Char(' ') + reason),
                 qPrintable(error.description()));
        QVERIFY(error.description().endsWith(QStringLiteral("; it was left as it is.")));
    }
    QCOMPARE(statOf(path).st_ino, before.st_ino);
    QCOMPARE(readAll(target), QByteArray("someone's"));
    if (kind == QLatin1String("foreign file"))
        QCOMPARE(readAll(path), QByteArray("someone's"));
    // Nothing besides "target" may appear in the folder, so no converter and no temporary file was
    // written next to what was refused.
    QCOMPARE(othersIn(dir_->path()), QStringList{QStringLiteral("target")});
}

void ConverterFileTest::sharedTempKeepsTheConverterInAFolderOfTheUsers() {
    // A sticky folder everyone may write to, like /tmp.
    const QString temp = pathIn(dir_->path(), QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(temp));
    // 01777 lets every user create entries, while the sticky bit lets only an entry's owner remove
    // or rename it.
    setMode(temp, 01777);
    qputenv("TEMP", QFile::encodeName(temp));
    // The user's folder is named from the effective user id; for id 1000 it would be
    // "rastrelle-1000".
    const QString own = pathIn(temp, QStringLiteral("rastrelle-%1").arg(::geteuid()));
    QCOMPARE(ConverterPath(), pathIn(own, QStringLiteral("nconvert.exe")));
    // Calling ConverterPath alone must already have created the user's folder with mode 0700,
    // before anything is written.
    QCOMPARE(modeOf(own), mode_t(0700));

    EnsureConverterFile(kScript);
    CheckConverterIsSafeToRun(ConverterPath());
    QCOMPARE(runOutput(ConverterPath()), QByteArray("converted\n"));
    // The shared folder holds only the user's folder, so nothing was put straight into the shared
    // TEMP.
    QCOMPARE(QDir(temp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(own).fileName()});
}

void ConverterFileTest::linksPlantedInASharedTempAreNeverFollowed() {
    if (::getuid() != 0)
        QSKIP("acting as another user needs root");
    // The other user must be able to reach the shared folder.
    setMode(dir_->path(), 0755);
    const QString temp = pathIn(dir_->path(), QStringLiteral("shared"));
    QVERIFY(QDir().mkpath(temp));
    setMode(temp, 01777);
    qputenv("TEMP", QFile::encodeName(temp));
    // What the links point to: a folder and a file of this user's.
    const QString victim = pathIn(dir_->path(), QStringLiteral("victim"));
    QVERIFY(QDir().mkpath(victim));
    const QString victimFile = pathIn(victim, QStringLiteral("file"));
    writeBytes(victimFile, "precious");
    // The test runs only when getuid is 0, so the user's folder is expected under the name for id
    // 0.
    const QString own = pathIn(temp, QStringLiteral("rastrelle-0"));
    // This is where the converter would sit if TEMP were not shared.
    const QString oldPlace = pathIn(temp, QStringLiteral("nconvert.exe"));
    // Runs ln -s as the nobody user, so the link belongs to nobody; it returns ln's exit code, and
    // 0 means the link was made.
    const auto plant = [](const QString& target, const QString& link) {
        return QProcess::execute(QStringLiteral("runuser"),
                                 {QStringLiteral("-u"), QStringLiteral("nobody"),
                                  QStringLiteral("--"), QStringLiteral("ln"), QStringLiteral("-s"),
                                  target, link});
    };
    QCOMPARE(plant(victim, own), 0);
    QCOMPARE(plant(victimFile, oldPlace), 0);
    // lstat sees the link itself, so its owner must be nobody and not the test's user.
    QCOMPARE(statOf(own).st_uid, kNobody);

    // The user's own folder is a link of someone else's: refused, nothing written anywhere.
    try {
        EnsureConverterFile(kScript);
        QFAIL("no error raised");
    } catch (const platform::RuntimeError& error) {
        QCOMPARE(error.number(), 70);
        // The whole description is compared, not just a part of it.
        QCOMPARE(error.description(),
                 QStringLiteral("The folder ") + own +
                     QStringLiteral(" is a symbolic link, which is never followed; nothing of "
                                    "this program's is kept there."));
    }
    // The folder the link points to still holds only its one file, with its bytes unchanged.
    QCOMPARE(QDir(victim).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("file")});
    QCOMPARE(readAll(victimFile), QByteArray("precious"));

    // Once that link is gone the converter goes into a folder of the user's own; the link
    // at the place the converter had in an unshared TEMP is none of its business.
    QVERIFY(QFile::remove(own));
    // After the link is removed the call succeeds, and the converter lands in a folder of the
    // user's own.
    EnsureConverterFile(kScript);
    QCOMPARE(ConverterPath(), pathIn(own, QStringLiteral("nconvert.exe")));
    QCOMPARE(readAll(ConverterPath()), kScript);
    QCOMPARE(readAll(victimFile), QByteArray("precious"));
    // The foreign link at the unshared place is still there and still belongs to nobody.
    QCOMPARE(statOf(oldPlace).st_uid, kNobody);
    QVERIFY(S_ISLNK(statOf(oldPlace).st_mode));
}

void ConverterFileTest::emptyBytesWriteNothing() {
    // Empty bytes are refused with a RuntimeError before anything is created at the converter's
    // path.
    QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, EnsureConverterFile(QByteArray()));
    QVERIFY(!QFile::exists(ConverterPath()));
}

void ConverterFileTest::safetyCheck_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("reason"); // empty: safe

    // One shared text for the three rows where the group or others may write to the file.
    const QString othersMayWrite =
        QStringLiteral("can be changed by other users (its group or others may write to it)");
    QTest::newRow("owner only") << "file" << 0700 << 0700 << QString();
    QTest::newRow("others may read and run") << "file" << 0755 << 0755 << QString();
    QTest::newRow("anyone may write") << "file" << 0777 << 0700 << othersMayWrite;
    QTest::newRow("group may write") << "file" << 0770 << 0700 << othersMayWrite;
    QTest::newRow("others may write") << "file" << 0702 << 0700 << othersMayWrite;
    // With 0777 the folder fails the check, but the sticky 01777 row below passes, because the
    // sticky bit keeps other users from replacing a file they do not own.
    QTest::newRow("folder anyone may change")
        << "file" << 0700 << 0777 << "where other users could replace it";
    QTest::newRow("sticky shared folder") << "file" << 0700 << 01777 << QString();
    QTest::newRow("symbolic link to a safe file")
        << "link" << 0700 << 0700 << "is a symbolic link, which is never followed";
    QTest::newRow("a folder") << "folder" << 0700 << 0700 << "is not a regular file";
    QTest::newRow("missing") << "missing" << 0700 << 0700 << "does not exist";
    QTest::newRow("someone else's")
        << "foreign" << 0700 << 0700 << "belongs to another user (user id 65534)";
}

void ConverterFileTest::safetyCheck() {
    QFETCH(QString, kind);
    QFETCH(int, fileMode);
    QFETCH(int, folderMode);
    QFETCH(QString, reason);
    const QString folder = pathIn(dir_->path(), QStringLiteral("place"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = pathIn(folder, QStringLiteral("nconvert.exe"));
    const QString real = pathIn(dir_->path(), QStringLiteral("real.exe"));
    // The foreign row writes its file before the root check, so a run that is not root skips only
    // after the folder has been prepared.
    if (kind == QLatin1String("file") || kind == QLatin1String("foreign")) {
        writeBytes(path, "x");
        setMode(path, mode_t(fileMode));
    } else if (kind == QLatin1String("link")) {
        writeBytes(real, "x");
        setMode(real, mode_t(fileMode));
        // The file the link points to gets the row's mode, so the refusal can only come from the
        // path being a link.
        QVERIFY(QFile::link(real, path));
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    }
    if (kind == QLatin1String("foreign")) {
        if (::getuid() != 0)
            QSKIP("giving a file to someone else needs root");
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    }
    // The folder's mode is set last, after everything inside it has been made.
    setMode(folder, mode_t(folderMode));

    QString refusal;
    try {
        CheckConverterIsSafeToRun(path);
    } catch (const platform::RuntimeError& error) {
        refusal = error.description();
        // A missing file is error 53; every other refusal is 70.
        QCOMPARE(error.number(), kind == QLatin1String("missing") ? 53 : 70);
    }
    // Put back to 0700 before the checks, because a failing check returns at once and the rest
    // would never run.
    setMode(folder, 0700);
    if (reason.isEmpty()) {
        QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
    } else {
        // A refusal starts with "The file", the path and a space, contains the row's reason and
        // ends with "; it was not started."; an empty reason means no exception may be thrown.
        QVERIFY2(refusal.startsWith(QStringLiteral("The file ") + path + QLatin1Char(' ')),
                 qPrintable(refusal));
        QVERIFY2(refusal.contains(reason), qPrintable(refusal));
        QVERIFY(refusal.endsWith(QStringLiteral("; it was not started.")));
    }
}

void ConverterFileTest::unrunnableSafeConverterIsMadeRunnable() {
    writeBytes(ConverterPath(), "x");
    setMode(ConverterPath(), 0600);
    // A file mode 0600, owned by the user in an owner-only folder, passes the check and is made
    // runnable: 0600 becomes 0700.
    CheckConverterIsSafeToRun(ConverterPath());
    QCOMPARE(modeOf(ConverterPath()), mode_t(0700));
}

QTEST_MAIN(ConverterFileTest)
#include "tst_converter_file.moc"
