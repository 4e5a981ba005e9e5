// Where the user's working files go: the temporary folder itself when it is private to
// the user, a folder of the user's own inside it when others share it, and a clear
// refusal when neither can be trusted.
#include "Privacy.h"
#include "RuntimeError.h"
#include "Separator.h"
#include "WorkArea.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

// Lets FolderGuard values be a column of test data.
Q_DECLARE_METATYPE(platform::FolderGuard)

namespace {

// The user id that foreign folders are given with chown; it matches the "user id 65534" in the
// expected texts.
constexpr uid_t kNobody = 65534;

// chmod's result is not checked.
void setMode(const QString& path, mode_t mode) {
    ::chmod(QFile::encodeName(path).constData(), mode);
}

mode_t modeOf(const QString& path) {
    struct stat info {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    // lstat reads the entry itself; the mask keeps the permission, set-id and sticky bits and
    // drops the file type.
    return info.st_mode & 07777;
}

// The outcome of userWorkFolder() as text: the folder, or "error N: description".
QString outcome() {
    // Only RuntimeError is caught, so any other exception still fails the test.
    try {
        return platform::userWorkFolder();
    } catch (const platform::RuntimeError& error) {
        return QStringLiteral("error %1: ").arg(error.number()) + error.description();
    }
}

} // namespace

class TestWorkArea : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void whereTheWorkFolderIs_data();
    void whereTheWorkFolderIs();
    void ownFolderMustBeTheUsersAlone_data();
    void ownFolderMustBeTheUsersAlone();
    void whoCouldSwapWhatAFolderHolds_data();
    void whoCouldSwapWhatAFolderHolds();
    void withoutTempTheOthersInTurn_data();
    void withoutTempTheOthersInTurn();

private:
    // A fresh folder for every test run, each data row included: it is made in init and deleted in
    // cleanup.
    QTemporaryDir* dir_ = nullptr;
    QByteArray oldTemp_;
};

void TestWorkArea::init() {
    dir_ = new QTemporaryDir;
    // TEMP is saved here and put back in cleanup, so no row's TEMP reaches the next.
    oldTemp_ = qgetenv("TEMP");
}

void TestWorkArea::cleanup() {
    qputenv("TEMP", oldTemp_);
    delete dir_;
}

void TestWorkArea::whereTheWorkFolderIs_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected"); // "temp", "own" or the start of the error text

    // TEMP itself is used when only its owner may write to it, so readers do not matter. A sticky
    // folder others may write to gives a folder of the user's own inside it, and one others may
    // write to without the sticky bit is refused.
    QTest::newRow("private") << "folder" << 0700 << "temp";
    QTest::newRow("others may read") << "folder" << 0755 << "temp";
    QTest::newRow("shared and sticky, like /tmp") << "folder" << 01777 << "own";
    QTest::newRow("group may write, sticky") << "folder" << 01770 << "own";
    QTest::newRow("shared, not sticky")
        << "folder" << 0777
        << "error 70: The temporary folder @ (named by TEMP) can be changed by other users and "
           "is not sticky, so they could replace anything in it; set TEMP to a folder of your own.";
    QTest::newRow("someone else's, sticky")
        << "foreign" << 01777
        << "error 70: The temporary folder @ (named by TEMP) belongs to another user (user id "
           "65534), who could replace anything in it; set TEMP to a folder of your own.";
    // A TEMP that is missing, or is a file, gives a different error number from a folder that
    // exists but is refused.
    QTest::newRow("missing") << "missing" << 0
                             << "error 76: The temporary folder @ (named by TEMP) does not exist.";
    QTest::newRow("a file") << "file" << 0600
                            << "error 76: The temporary folder @ (named by TEMP) is not a folder.";
    QTest::newRow("read-only")
        << "folder" << 0500
        << "error 70: The temporary folder @ (named by TEMP) cannot be written to.";
}

void TestWorkArea::whereTheWorkFolderIs() {
    QFETCH(QString, kind);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    const bool root = ::getuid() == 0;
    if (kind == QLatin1String("foreign") && !root)
        QSKIP("giving a folder to someone else needs root");
    if (mode == 0500 && root)
        QSKIP("root may write anywhere");
    const QString temp = platform::joinPath(dir_->path(), QStringLiteral("temp"));
    if (kind == QLatin1String("file")) {
        QFile file(temp);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind != QLatin1String("missing")) {
        QVERIFY(QDir().mkpath(temp));
    }
    // Only root can hand the folder to another user.
    if (kind == QLatin1String("foreign"))
        QCOMPARE(::chown(QFile::encodeName(temp).constData(), kNobody, kNobody), 0);
    if (kind != QLatin1String("missing"))
        setMode(temp, mode_t(mode));
    qputenv("TEMP", QFile::encodeName(temp));

    // Mode 0700 is restored straight after, so the checks below and cleanup can look into and
    // remove the folder even after the 0500 row.
    const QString got = outcome();
    setMode(temp, 0700);
    // The user's own folder is named after the effective uid: for uid 1000 it is
    // temp/rastrelle-1000.
    const QString own = platform::joinPath(temp, QStringLiteral("rastrelle-%1").arg(::geteuid()));
    if (expected == QLatin1String("temp")) {
        // Folder answers always end in the separator.
        QCOMPARE(got, temp + platform::separator());
    } else if (expected == QLatin1String("own")) {
        QCOMPARE(got, own + platform::separator());
        // The own folder is made private to the user.
        QCOMPARE(modeOf(own), mode_t(0700));
    } else {
        // Each @ of the expected text is replaced by temp's path before the comparison.
        QCOMPARE(got, QString(expected).replace(QLatin1Char('@'), temp));
        // A refusal must leave no own folder made inside temp.
        QVERIFY(!QFile::exists(own));
    }
}

void TestWorkArea::ownFolderMustBeTheUsersAlone_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("problem");

    // An own folder already there and private to the user is used as it is.
    QTest::newRow("already there") << "folder" << QString();
    QTest::newRow("others may write to it")
        << "open folder"
        << "can be changed by other users (its group or others may write to it)";
    QTest::newRow("a file") << "file"
                            << "is not a folder";
    QTest::newRow("a symbolic link") << "link"
                                     << "is a symbolic link, which is never followed";
    QTest::newRow("someone else's") << "foreign"
                                    << "belongs to another user (user id 65534)";
}

void TestWorkArea::ownFolderMustBeTheUsersAlone() {
    QFETCH(QString, kind);
    QFETCH(QString, problem);
    if (kind == QLatin1String("foreign") && ::getuid() != 0)
        QSKIP("giving a folder to someone else needs root");
    const QString temp = platform::joinPath(dir_->path(), QStringLiteral("temp"));
    QVERIFY(QDir().mkpath(temp));
    // Temp is sticky and writable by all, so userWorkFolder turns to the own folder, whose state
    // each row sets up.
    setMode(temp, 01777);
    qputenv("TEMP", QFile::encodeName(temp));
    const QString own = platform::joinPath(temp, QStringLiteral("rastrelle-%1").arg(::geteuid()));
    if (kind == QLatin1String("file")) {
        QFile file(own);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("link")) {
        // The link points at a folder of the user's, yet it is still refused.
        QVERIFY(QFile::link(dir_->path(), own));
    } else {
        QVERIFY(QDir().mkpath(own));
        // Only the "open folder" row gets 0777; the folder and foreign rows are private.
        setMode(own, kind == QLatin1String("open folder") ? 0777 : 0700);
        if (kind == QLatin1String("foreign"))
            QCOMPARE(::chown(QFile::encodeName(own).constData(), kNobody, kNobody), 0);
    }

    const QString got = outcome();
    if (problem.isEmpty())
        QCOMPARE(got, own + platform::separator());
    else
        QCOMPARE(got, QStringLiteral("error 70: The folder ") + own + QLatin1Char(' ') + problem +
                          QStringLiteral("; nothing of this program's is kept there."));
}

void TestWorkArea::whoCouldSwapWhatAFolderHolds_data() {
    using platform::FolderGuard;
    QTest::addColumn<QString>("owner"); // "self", "system" or "other"
    QTest::addColumn<int>("mode");
    QTest::addColumn<FolderGuard>("guard");

    // folderGuardOf decides from owner and mode alone. In these rows the user's own or root's
    // folder is Private when no one else may write, Guarded when it is sticky, and OpenToOthers
    // when its group or others may write without the sticky bit; another user's folder is
    // OwnedByAnother at both modes tried.
    QTest::newRow("own, private") << "self" << 0700 << FolderGuard::Private;
    QTest::newRow("own, others may read") << "self" << 0755 << FolderGuard::Private;
    QTest::newRow("own, shared and sticky") << "self" << 01777 << FolderGuard::Guarded;
    QTest::newRow("own, group may write") << "self" << 0770 << FolderGuard::OpenToOthers;
    QTest::newRow("the system's, sticky, like /tmp") << "system" << 01777 << FolderGuard::Guarded;
    QTest::newRow("the system's, open") << "system" << 0777 << FolderGuard::OpenToOthers;
    QTest::newRow("someone else's, private") << "other" << 0700 << FolderGuard::OwnedByAnother;
    QTest::newRow("someone else's, sticky") << "other" << 01777 << FolderGuard::OwnedByAnother;
}

void TestWorkArea::whoCouldSwapWhatAFolderHolds() {
    QFETCH(QString, owner);
    QFETCH(int, mode);
    QFETCH(platform::FolderGuard, guard);
    // The owner column becomes a uid: the effective user for self, 0 for system, kNobody for
    // other.
    const uid_t id = owner == QLatin1String("self")     ? ::geteuid()
                     : owner == QLatin1String("system") ? 0
                                                        : kNobody;
    // S_IFDIR is added so that the mode reads as a folder's.
    QCOMPARE(platform::folderGuardOf(id, unsigned(S_IFDIR | mode)), guard);
}

void TestWorkArea::withoutTempTheOthersInTurn_data() {
    QTest::addColumn<QString>("tmpdir");   // "private", "shared" (0777), "missing" or unset ""
    QTest::addColumn<bool>("runtime");     // XDG_RUNTIME_DIR names a folder
    QTest::addColumn<bool>("cache");       // XDG_CACHE_HOME names a folder that can be made
    QTest::addColumn<QString>("expected"); // "tmpdir", "runtime", "cache" or "system"

    // With TEMP unset, the rows check the order of turns: TMPDIR first, then XDG_RUNTIME_DIR, then
    // a folder under XDG_CACHE_HOME, and last the C library's P_tmpdir. Each row makes the earlier
    // places missing, open to others or unset.
    QTest::newRow("TMPDIR") << "private" << true << true << "tmpdir";
    QTest::newRow("TMPDIR missing: the runtime folder") << "missing" << true << true << "runtime";
    QTest::newRow("TMPDIR open to others: the cache folder")
        << "shared" << false << true << "cache";
    QTest::newRow("none of the user's: the system's") << "" << false << false << "system";
}

void TestWorkArea::withoutTempTheOthersInTurn() {
    QFETCH(QString, tmpdir);
    QFETCH(bool, runtime);
    QFETCH(bool, cache);
    QFETCH(QString, expected);
    // HOME is saved too because it is pointed at a file below.
    const QStringList names{"TMPDIR", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME"};
    QHash<QString, QByteArray> old;
    for (const QString& name : names)
        old.insert(name, qgetenv(name.toLatin1()));
    const QString base = dir_->path();
    const QString tmp = platform::joinPath(base, QStringLiteral("tmp"));
    if (tmpdir == QLatin1String("private") || tmpdir == QLatin1String("shared")) {
        QVERIFY(QDir().mkpath(tmp));
        setMode(tmp, tmpdir == QLatin1String("private") ? 0700 : 0777);
    }
    // A file where the home and the cache folder would be: nothing can be made in them.
    QFile file(platform::joinPath(base, QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    qunsetenv("TEMP");
    if (tmpdir.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", QFile::encodeName(tmp));
    const QString runtimeFolder = platform::joinPath(base, QStringLiteral("runtime"));
    if (runtime) {
        QVERIFY(QDir().mkpath(runtimeFolder));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder));
    } else {
        qunsetenv("XDG_RUNTIME_DIR");
    }
    const QString cacheFolder = platform::joinPath(base, QStringLiteral("cache"));
    // Without cache, XDG_CACHE_HOME names the file, so nothing can be made under it.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache ? cacheFolder : file.fileName()));
    qputenv("HOME", QFile::encodeName(file.fileName()));

    const QString got = outcome();
    // tmp is made private again so the shared folder and anything made in it can be removed.
    setMode(tmp, 0700);
    // The environment is put back before the checks, because a failing check returns from the
    // function at once and would skip this step.
    for (const QString& name : names)
        qputenv(name.toLatin1(), old.value(name));
    if (expected == QLatin1String("tmpdir"))
        QCOMPARE(got, tmp + platform::separator());
    else if (expected == QLatin1String("runtime"))
        QVERIFY2(got.startsWith(runtimeFolder + platform::separator()), qPrintable(got));
    else if (expected == QLatin1String("cache"))
        QVERIFY2(got.startsWith(cacheFolder + platform::separator()), qPrintable(got));
    else
        QCOMPARE(got, platform::joinPath(QString::fromLocal8Bit(P_tmpdir),
                                         QStringLiteral("rastrelle-%1").arg(::geteuid())) +
                          platform::separator());
}

QTEST_MAIN(TestWorkArea)
#include "tst_work_area.moc"
