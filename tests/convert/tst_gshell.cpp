// GShell and ShellOpenAndWait: show-state rules, the failure table, scripts run in their
// working folder, and the desktop never really opened.
#include "LaunchPlan.h"
#include "ProcessRunner.h"
#include "RecordingShell.h"
#include "ShellFailures.h"
#include "StartedProcess.h"
#include "TestFiles.h"
#include "TestProcesses.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

using namespace testsupport;

class GShellTest : public QObject {
    Q_OBJECT

private slots:
    void showStateRules_data();
    void showStateRules();
    void failureTable_data();
    void failureTable();
    void failuresSetTheErrorState_data();
    void failuresSetTheErrorState();
    void webAddressGoesToTheDesktop();
    void invalidShowStateIsWrittenBack_data();
    void invalidShowStateIsWrittenBack();
    void scriptRunsInItsWorkingFolder_data();
    void scriptRunsInItsWorkingFolder();
    void failedScriptLaunchDoesNotWait_data();
    void failedScriptLaunchDoesNotWait();
    void endingStartedProcessesEndsTheScriptsChildren();

private:
    // One folder for the whole test object, shared by every test; it serves as an existing working
    // folder and holds the created documents.
    QTemporaryDir dir_;
};

void GShellTest::showStateRules_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("show");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<bool>("withFolder");
    QTest::addColumn<QString>("recordedFile");
    QTest::addColumn<int>("expectedShow");

    // The rows expect three cases. With neither parameters nor a folder, the show state becomes 1.
    // Otherwise a name containing ".exe" in any case, quotes removed, becomes 0. Any other file
    // keeps the show state it was given.
    QTest::newRow("program with parameters is hidden")
        << "tool.EXE" << 3 << "-x" << false << "tool.EXE" << 0;
    QTest::newRow(".exe in any case, anywhere, with a folder")
        << "my.Exe.notes.txt" << 2 << "" << true << "my.Exe.notes.txt" << 0;
    QTest::newRow("quotes are stripped")
        << "\"report.exe\"" << 4 << "a" << false << "report.exe" << 0;
    QTest::newRow("nothing given: shown normally, even a program")
        << "tool.exe" << 0 << "" << false << "tool.exe" << 1;
    QTest::newRow("document without details is shown normally")
        << "letter.txt" << 6 << "" << false << "letter.txt" << 1;
    QTest::newRow("document with a folder keeps its show state")
        << "letter.txt" << 2 << "" << true << "letter.txt" << 2;
    QTest::newRow("document with parameters keeps its show state")
        << "letter.txt" << 3 << "p" << false << "letter.txt" << 3;
}

void GShellTest::showStateRules() {
    QFETCH(QString, file);
    QFETCH(int, show);
    QFETCH(QString, parameters);
    QFETCH(bool, withFolder);
    QFETCH(QString, recordedFile);
    QFETCH(int, expectedShow);
    // Kept alive for the whole test; its shell records what it is handed.
    DesktopShellOverride desktop;
    const QString folder = withFolder ? dir_.path() : QString();

    const LaunchPlan plan = planLaunch(file, show, parameters, folder, QStringLiteral("print"));
    // GShell also runs with the same arguments, but the checks look only at the plan from
    // planLaunch.
    GShell(file, show, parameters, folder, QStringLiteral("print"));

    QCOMPARE(plan.file, recordedFile);
    QCOMPARE(plan.showState, expectedShow);
    QCOMPARE(plan.parameters, parameters);
    QCOMPARE(plan.workingFolder, folder);
    QCOMPARE(plan.operation, QStringLiteral("print"));
}

void GShellTest::failureTable_data() {
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");
    // The description used for every result that has no entry of its own.
    const QString other = QStringLiteral(
        "An error occurred occurred whilst trying to open or print the selected file.");

    // Each row is a shell result, then the number and description it maps to. Results 0 and 8
    // share one entry; 29 and 30 share a number with different texts; 1 and 12 share the general
    // text but have different numbers.
    QTest::newRow("0") << 0 << 7 << "Out of memory";
    QTest::newRow("2") << 2 << 53 << "File not found";
    QTest::newRow("3") << 3 << 76 << "Path not found";
    QTest::newRow("5") << 5 << 75 << "Path/file access error";
    QTest::newRow("8") << 8 << 7 << "Out of memory";
    QTest::newRow("11") << 11 << -2147220445 << "The executable file is invalid or corrupt";
    QTest::newRow("26") << 26 << 75 << "A sharing violation occurred.";
    QTest::newRow("27") << 27 << -2147220429
                        << "This file type does not have a valid file association.";
    QTest::newRow("28") << 28 << 286
                        << "The file could not be opened due to time out. Please try again in "
                           "a moment.";
    QTest::newRow("29") << 29 << 285
                        << "The file could not be opened because the DDE transaction failed. "
                           "Please try again in a moment.";
    QTest::newRow("30") << 30 << 285
                        << "The file could not be opened because the target application is "
                           "busy. Please try again in a moment.";
    QTest::newRow("31") << 31 << -2147220425 << "No application is associated with this file type.";
    QTest::newRow("32") << 32 << 48 << "The specified dynamic-link library was not found.";
    QTest::newRow("1 (other)") << 1 << -2147220455 << other;
    QTest::newRow("12 (other)") << 12 << -2147220444 << other;
}

void GShellTest::failureTable() {
    QFETCH(int, result);
    QFETCH(int, number);
    QFETCH(QString, description);
    const ShellFailure failure = shellFailureFor(result);
    QCOMPARE(failure.number, number);
    QCOMPARE(failure.description, description);
}

void GShellTest::failuresSetTheErrorState_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("create");
    QTest::addColumn<bool>("desktopSucceeds");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("number");

    // The two missing files give result 2 and number 53; "odd.xyz" exists, but the desktop fails
    // it, giving 31.
    QTest::newRow("missing document") << "absent.txt" << false << true << 2 << 53;
    QTest::newRow("missing script") << "absent.sh" << false << true << 2 << 53;
    QTest::newRow("nothing takes the document") << "odd.xyz" << true << false << 31 << -2147220425;
}

void GShellTest::failuresSetTheErrorState() {
    QFETCH(QString, name);
    QFETCH(bool, create);
    QFETCH(bool, desktopSucceeds);
    QFETCH(int, result);
    QFETCH(int, number);
    DesktopShellOverride desktop;
    desktop.shell.succeed = desktopSucceeds;
    const QString path = pathIn(dir_.path(), name);
    if (create)
        writeBytes(path, "x");
    // Cleared so that whatever is read afterwards comes from this call alone.
    shellErrorState().clear();

    QCOMPARE(GShell(path, 1, QString(), QString(), QStringLiteral("open")), result);
    QCOMPARE(shellErrorState().number, number);
    QCOMPARE(shellErrorState().description, shellFailureFor(result).description);
    // A failure sets the number, the table's description for the result, and this source name.
    QCOMPARE(shellErrorState().source, QStringLiteral("rastrelle.GShell"));
}

void GShellTest::webAddressGoesToTheDesktop() {
    DesktopShellOverride desktop;
    const QString folder = dir_.path();
    shellErrorState().clear();
    // A web address is handed to the desktop and GShell returns 42; no error state is set.
    QCOMPARE(GShell(QStringLiteral("https://www.kestrune.example/help"), 1, QString(), QString(),
                    QStringLiteral("open")),
             42);
    QCOMPARE(desktop.shell.urls, QStringList{QStringLiteral("https://www.kestrune.example/help")});
    QVERIFY(!shellErrorState().isSet());

    // An existing folder is also handed to the desktop, recorded as a path, and the return is
    // again 42.
    QCOMPARE(GShell(folder, 1, QString(), QString(), QStringLiteral("open")), 42);
    QCOMPARE(desktop.shell.paths, QStringList{folder});
}

void GShellTest::invalidShowStateIsWrittenBack_data() {
    QTest::addColumn<int>("given");
    QTest::addColumn<int>("after");
    // Out-of-range values such as 7 and -1 are written back as 6, while 0 and 6 stay as they are.
    QTest::newRow("7") << 7 << 6;
    QTest::newRow("-1") << -1 << 6;
    QTest::newRow("0 stays") << 0 << 0;
    QTest::newRow("6 stays") << 6 << 6;
}

void GShellTest::invalidShowStateIsWrittenBack() {
    QFETCH(int, given);
    QFETCH(int, after);
    DesktopShellOverride desktop;
    // ShellOpenAndWait takes the show state by reference and may change it.
    int show = given;
    // Handed to the (fake) desktop: nothing to wait for.
    QCOMPARE(ShellOpenAndWait(QStringLiteral("https://www.kestrune.example/"), show, QString()), 0);
    QCOMPARE(show, after);
    QCOMPARE(desktop.shell.urls.size(), 1);
}

void GShellTest::scriptRunsInItsWorkingFolder_data() {
    QTest::addColumn<QString>("scriptName");
    QTest::addColumn<bool>("relative"); // named relative to the current folder
    QTest::newRow("plain") << "run.sh" << false;
    QTest::newRow("spaces") << "my script.sh" << false;
    // The quotes, "$(false)" and ";" must reach the launch as part of one name; if they were read
    // as shell text, the name would be split or run.
    QTest::newRow("quotes and shell text") << "it's \"odd\" $(false); x.sh" << false;
    QTest::newRow("relative name") << "run.sh" << true;
    // A relative name starting with a dash must not be taken for an option.
    QTest::newRow("relative, leading dash") << "-x.sh" << true;
}

void GShellTest::scriptRunsInItsWorkingFolder() {
    QFETCH(QString, scriptName);
    QFETCH(bool, relative);
    QTemporaryDir root;
    const QString scripts = pathIn(root.path(), QStringLiteral("scripts"));
    const QString work = pathIn(root.path(), QStringLiteral("work here"));
    QVERIFY(QDir().mkpath(scripts) && QDir().mkpath(work));
    // The script writes its argument count into ran.txt in its current folder and exits with 7, so
    // the result 7 shows the call waited and passed the exit code back.
    writeScript(pathIn(scripts, scriptName),
                QStringLiteral("printf '%s' \"$#\" > ran.txt\nexit 7\n"));
    shellErrorState().clear();

    const QString before = QDir::currentPath();
    // The relative rows switch to the scripts folder so the bare name resolves there; the old
    // folder is restored right after the call, before any check can return early.
    if (relative)
        QDir::setCurrent(scripts);
    int show = 1;
    const int result =
        ShellOpenAndWait(relative ? scriptName : pathIn(scripts, scriptName), show, work);
    QDir::setCurrent(before);
    QCOMPARE(result, 7);
    // Started with no arguments, in the working folder, and waited for.
    QCOMPARE(readAll(pathIn(work, QStringLiteral("ran.txt"))), QByteArray("0"));
    QVERIFY(!shellErrorState().isSet());
    // What it launched: the script with "open" and no parameters.
    const LaunchPlan plan = planOpen(pathIn(scripts, scriptName), show, work);
    QCOMPARE(plan.operation, QStringLiteral("open"));
    QVERIFY(plan.parameters.isEmpty());
}

void GShellTest::failedScriptLaunchDoesNotWait_data() {
    QTest::addColumn<bool>("scriptExists");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<int>("result");
    // Each row gives the result code ShellOpenAndWait must return when the launch fails.
    QTest::newRow("missing script") << false << true << -2147221451;
    QTest::newRow("missing working folder") << true << false << -2147221428;
}

void GShellTest::failedScriptLaunchDoesNotWait() {
    QFETCH(bool, scriptExists);
    QFETCH(bool, folderExists);
    QFETCH(int, result);
    QTemporaryDir root;
    const QString script = pathIn(root.path(), QStringLiteral("job.sh"));
    const QString marker = pathIn(root.path(), QStringLiteral("ran.txt"));
    if (scriptExists)
        writeScript(script, QStringLiteral("printf x > '") + marker + QStringLiteral("'\n"));
    const QString folder = folderExists ? root.path() : pathIn(root.path(), QStringLiteral("gone"));

    int show = 1;
    QCOMPARE(ShellOpenAndWait(script, show, folder), result);
    QVERIFY(shellErrorState().isSet());
    QVERIFY(!QFile::exists(marker));
}

void GShellTest::endingStartedProcessesEndsTheScriptsChildren() {
    QTemporaryDir root;
    const QString script = pathIn(root.path(), QStringLiteral("long.sh"));
    const QString pidFile = pathIn(root.path(), QStringLiteral("child.pid"));
    // The child's pid is written to a temporary file and then renamed, so child.pid appears only
    // once it is complete; the script then waits for the sleep.
    writeScript(script, QStringLiteral("sleep 300 &\nprintf '%s' $! > child.tmp\n"
                                       "mv child.tmp child.pid\nwait\n"));
    // Ends everything as soon as the script has started its child.
    testsupport::EndAllWhenFileAppears endAll(pidFile);

    int show = 0;
    // The script ended by SIGTERM is reported as 128 plus the signal number, 143 where SIGTERM is
    // 15.
    QCOMPARE(ShellOpenAndWait(script, show, root.path()), 128 + SIGTERM);
    const qint64 child = readAll(pidFile).toLongLong();
    QVERIFY(child > 0);
    // QTRY_VERIFY polls until the background sleep is gone too, so ending started processes
    // reached the script's children and not just the script.
    QTRY_VERIFY(processIsGone(child));
}

QTEST_MAIN(GShellTest)
#include "tst_gshell.moc"
