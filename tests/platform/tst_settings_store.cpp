// Where the program keeps its settings and its working files.
#include "Environment.h"
#include "RuntimeError.h"
#include "SettingsStore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class TestPlatformStore : public QObject {
    Q_OBJECT

private slots:
    // XDG_CONFIG_HOME is set before the store is made, so the file lands in the temporary folder
    // and not among the user's own settings.
    void settingsGoToTheUsersKestruneFile() {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        platform::NativeSettingsStore store;
        // Nothing has been written yet, so the given default comes back.
        QCOMPARE(store.read(QStringLiteral("Output Folder"), QStringLiteral("fallback")),
                 QStringLiteral("fallback"));
        store.write(QStringLiteral("Output Folder"), QStringLiteral("/out/"));
        store.write(QStringLiteral("Option5"), QStringLiteral("True"));
        QCOMPARE(store.read(QStringLiteral("Output Folder"), QString()), QStringLiteral("/out/"));

        // Written at once, under [Rastrelle] of Kestrune's file.
        QFile file(config.path() + QStringLiteral("/Kestrune/Kestrune.conf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.startsWith("[Rastrelle]\n"));
        QVERIFY(text.contains("Option5=True\n"));
        // In the file, the space in the key is written as %20.
        QVERIFY(text.contains("Output%20Folder=/out/\n"));
    }

    // tempFolder keeps no copy of TEMP: changing it between calls changes the answer, and a
    // trailing separator stays as given.
    void tempIsReadAfreshAtEveryUse() {
        qputenv("TEMP", "/first");
        QCOMPARE(platform::tempFolder(), QStringLiteral("/first"));
        qputenv("TEMP", "/second/");
        QCOMPARE(platform::tempFolder(), QStringLiteral("/second/"));
    }

    // With TEMP unset, the folder comes from under XDG_RUNTIME_DIR. lstat checks the entry itself,
    // so it must be a real folder of mode 0700 that the current user owns.
    void withoutTempAPrivateFolderIsUsed() {
        QTemporaryDir home;
        qunsetenv("TEMP");
        qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
        const QString folder = platform::tempFolder();
        QVERIFY(folder.startsWith(home.path()));
        struct stat info {};
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &info), 0);
        QVERIFY(S_ISDIR(info.st_mode));
        QCOMPARE(int(info.st_mode & 0777), 0700);
        QCOMPARE(info.st_uid, ::getuid());

        // A folder of that name someone else made is never used.
        QVERIFY(QDir(folder).removeRecursively());
        // A symbolic link in its place, even to the user's own folder, makes tempFolder throw
        // instead of using it.
        QVERIFY(QFile::link(home.path(), folder));
        QVERIFY_THROWS_EXCEPTION(platform::RuntimeError, platform::tempFolder());
    }
};

QTEST_MAIN(TestPlatformStore)
#include "tst_settings_store.moc"
