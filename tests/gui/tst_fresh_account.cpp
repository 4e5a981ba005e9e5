// A first start on a new account: no settings, no desktop folder, no TEMP. Loading the
// samples and pressing "Start Converting" converts them into the offered folder.
#include "Environment.h"
#include "FileListView.h"
#include "FixedRandom.h"
#include "Form1.h"
#include "RecordingShell.h"
#include "ScriptedDialogs.h"
#include "Separator.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

class TestFreshAccount : public QObject {
    Q_OBJECT

    QTemporaryDir home_;

private slots:
    void initTestCase() {
        // Before anything reads a setting: the account's settings live under its home.
        QVERIFY(home_.isValid());
        const QByteArray home = QFile::encodeName(home_.path());
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", home + "/.config");
        qputenv("XDG_DATA_HOME", home + "/.local/share");
        qputenv("XDG_CACHE_HOME", home + "/.cache");
        qunsetenv("XDG_RUNTIME_DIR");
        qunsetenv("TEMP");
        platform::setApplicationFolder(QStringLiteral(RASTRELLE_BIN_DIR));
    }

    void firstStartConvertsTheSamples() {
        // Real settings; only the browser, the file manager and the dice are stood in for.
        RecordingShell shell;
        FixedRandom random(0.5);
        platform::setDesktopShell(&shell);
        platform::setRandomSource(&random);
        ScriptedDialogs dialogs;
        Form1 form(&dialogs);
        form.Form_Load();
        form.show();

        const QString home = home_.path() + platform::separator();
        QVERIFY(!QFileInfo::exists(home_.path() + QStringLiteral("/Desktop")));
        QCOMPARE(form.Text1->text(), home);

        dialogs.yesNoAnswers = {platform::BoxAnswer::No};
        form.PushButton6->click();
        QCOMPARE(form.ListView1->rowCount(), 4);
        form.PushButton2->click();

        const QStringList messages = dialogs.messageTexts();
        QCOMPARE(messages.size(), 2); // the samples question, then the end of the run
        QCOMPARE(messages.last(), QStringLiteral("Done."));
        QVERIFY(dialogs.errorTexts().isEmpty());
        for (int row = 1; row <= 4; ++row) {
            const QString name = QFileInfo(form.ListView1->rowText(row)).completeBaseName();
            QVERIFY2(QFileInfo::exists(home + name + QStringLiteral("-001.pcx")), qPrintable(name));
        }
        QVERIFY(QDir(home_.path()).entryList({QStringLiteral("*.jpg")}, QDir::Files).isEmpty());
        QVERIFY(QFileInfo::exists(home + QStringLiteral(".config/Kestrune/Kestrune.conf")));
        QVERIFY(shell.opened.isEmpty());
        platform::setDesktopShell(nullptr);
        platform::setRandomSource(nullptr);
    }
};

QTEST_MAIN(TestFreshAccount)
#include "tst_fresh_account.moc"
