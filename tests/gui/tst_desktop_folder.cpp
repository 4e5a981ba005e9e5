// The default output folder: the desktop folder where the desktop has one, the home folder
// where it has none.
#include "Environment.h"
#include "Form1.h"
#include "PlatformDoubles.h"
#include "ScriptedDialogs.h"
#include "Separator.h"
#include "StartupOps.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

class TestDesktopFolder : public QObject {
    Q_OBJECT

    QTemporaryDir installation_;
    QByteArray savedHome_;
    QByteArray savedConfig_;

    // Points HOME and the XDG configuration at a new, empty account.
    static void useAccount(const QString& home) {
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
    }

private slots:
    void initTestCase() {
        platform::setApplicationFolder(installation_.path());
        savedHome_ = qgetenv("HOME");
        savedConfig_ = qgetenv("XDG_CONFIG_HOME");
        setDesktopLocationProvider({}); // the real lookup
    }

    void cleanupTestCase() {
        qputenv("HOME", savedHome_);
        qputenv("XDG_CONFIG_HOME", savedConfig_);
    }

    void desktopOrHome_data() {
        QTest::addColumn<QString>("userDirs"); // the line naming the desktop, if any
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("expected"); // relative to the home folder
        QTest::newRow("no desktop at all") << QString() << QStringList() << QString();
        QTest::newRow("Desktop folder") << QString() << QStringList{"Desktop"} << "Desktop";
        QTest::newRow("desktop named by the user dirs")
            << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"" << QStringList{"Schreibtisch"}
            << "Schreibtisch";
        QTest::newRow("named desktop missing")
            << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"" << QStringList{"Desktop"} << QString();
        QTest::newRow("desktop is the home folder")
            << "XDG_DESKTOP_DIR=\"$HOME/\"" << QStringList() << QString();
    }

    void desktopOrHome() {
        QFETCH(QString, userDirs);
        QFETCH(QStringList, folders);
        QFETCH(QString, expected);
        QTemporaryDir home;
        useAccount(home.path());
        for (const QString& folder : folders)
            QVERIFY(QDir(home.path()).mkpath(folder));
        if (!userDirs.isEmpty()) {
            QVERIFY(QDir(home.path()).mkpath(QStringLiteral(".config")));
            QFile dirs(home.path() + QStringLiteral("/.config/user-dirs.dirs"));
            QVERIFY(dirs.open(QIODevice::WriteOnly));
            dirs.write(userDirs.toUtf8() + '\n');
        }
        const QString folder =
            expected.isEmpty() ? home.path() : platform::joinPath(home.path(), expected);
        QCOMPARE(QDir::cleanPath(GetDesktopFolder()), QDir::cleanPath(folder));
        QVERIFY(GetDesktopFolder().endsWith(platform::separatorChar()));
    }

    // A first start on an account without a desktop folder offers the home folder, which
    // exists, so the first run has somewhere to write.
    void firstStartWithoutDesktopOffersHome() {
        QTemporaryDir home;
        useAccount(home.path());
        PlatformDoubles doubles;
        ScriptedDialogs dialogs;
        Form1 form(&dialogs);
        form.Form_Load();
        const QString expected = home.path() + platform::separator();
        QCOMPARE(form.Text1->text(), expected);
        QCOMPARE(doubles.settings.values().value(QStringLiteral("Output Folder")), expected);
        QVERIFY(QDir(form.Text1->text()).exists());
        QVERIFY(dialogs.boxes.empty());
    }
};

QTEST_MAIN(TestDesktopFolder)
#include "tst_desktop_folder.moc"
