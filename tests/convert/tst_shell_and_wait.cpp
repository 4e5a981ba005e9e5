// ShellAndWait: exit codes, programs that cannot start, arguments passed intact, and what
// each 100 ms poll does to the bar (driven directly, never by waiting).
#include "ProcessRunner.h"
#include "RecordingBar.h"
#include "StartedProcess.h"
#include "TestFiles.h"
#include "TestProcesses.h"
#include "WaitAnimation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>

using namespace testsupport;

class ShellAndWaitTest : public QObject {
    Q_OBJECT

private slots:
    void returnsTheExitCode_data();
    void returnsTheExitCode();
    void programThatCannotStart_data();
    void programThatCannotStart();
    void argumentsArriveIntact();
    void shortWaitOnlySetsTheEndText_data();
    void shortWaitOnlySetsTheEndText();
    void endAllStartedProcessesEndsTheWait();
    void pollEffects_data();
    void pollEffects();
};

void ShellAndWaitTest::returnsTheExitCode_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("0") << "exit 0" << 0;
    QTest::newRow("3") << "exit 3" << 3;
    QTest::newRow("255") << "exit 255" << 255;
    // The shell kills itself, and the result follows the shell convention of 128 plus the signal
    // number.
    QTest::newRow("killed") << "kill -9 $$" << 128 + SIGKILL;
}

void ShellAndWaitTest::returnsTheExitCode() {
    QFETCH(QString, command);
    QFETCH(int, exitCode);
    // No bar is passed, so only the exit code is checked.
    QCOMPARE(ShellAndWait(binSh(), {QStringLiteral("-c"), command}), exitCode);
}

void ShellAndWaitTest::programThatCannotStart_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("not runnable") << "not runnable";
    QTest::newRow("a folder") << "folder";
}

void ShellAndWaitTest::programThatCannotStart() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    // The path is inside an empty temporary folder, so the "missing" case leaves nothing there.
    QString program = pathIn(dir.path(), QStringLiteral("program"));
    // For "not runnable", a file holding only "#!" is written at the path.
    if (kind == QLatin1String("not runnable"))
        writeBytes(program, "#!");
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(program));
    RecordingBar bar;
    // Every kind of start failure gives this same fixed result.
    QCOMPARE(ShellAndWait(program, {}, 0, &bar, QStringLiteral("Caption"), 10, 2), -2147221451);
    // The bar is not touched at all, not even with the end text that a finished wait sets.
    QVERIFY(bar.texts.isEmpty());
    QVERIFY(bar.values.isEmpty());
}

void ShellAndWaitTest::argumentsArriveIntact() {
    QTemporaryDir dir;
    const QString out = pathIn(dir.path(), QStringLiteral("args.txt"));
    // Each of these arguments would change if it went through a shell command line: spaces,
    // quotes, an apostrophe, a command substitution, separators, an empty string, a glob and
    // something that looks like an option.
    const QStringList given{QStringLiteral("two words"), QStringLiteral("\"quoted\""),
                            QStringLiteral("it's"),      QStringLiteral("$(touch pwned)"),
                            QStringLiteral("a;b|c&d"),   QString(),
                            QStringLiteral("*"),         QStringLiteral("-o")};
    // The script gets the output path as $0 and the given arguments as $@. It brackets each
    // argument so that an empty one still shows as [].
    QStringList arguments{
        QStringLiteral("-c"),
        QStringLiteral("for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$0\""), out};
    arguments << given;
    const QString before = QDir::currentPath();
    // The working folder is the temporary one, so a `touch pwned` that ran by mistake would create
    // the file that the check at the end looks for.
    QDir::setCurrent(dir.path());

    const int code = ShellAndWait(binSh(), arguments);
    // The old working folder is restored before any check, because a failing QCOMPARE returns
    // early.
    QDir::setCurrent(before);

    QCOMPARE(code, 0);
    QStringList expected;
    for (const QString& argument : given)
        expected << QLatin1Char('[') + argument + QLatin1Char(']');
    QCOMPARE(QString::fromUtf8(readAll(out)), expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    QVERIFY(!QFile::exists(pathIn(dir.path(), QStringLiteral("pwned"))));
}

void ShellAndWaitTest::shortWaitOnlySetsTheEndText_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("endText");
    QTest::newRow("caption") << "Processing: report.pdf"
                             << "Processing: report.pdf";
    QTest::newRow("no caption") << ""
                                << "Progress Bar";
}

void ShellAndWaitTest::shortWaitOnlySetsTheEndText() {
    QFETCH(QString, caption);
    QFETCH(QString, endText);
    RecordingBar bar;
    // The command exits long before poll 50, so the bar's value must stay as set here, and only
    // the end text is written.
    bar.value = 40;
    QCOMPARE(ShellAndWait(binSh(), {QStringLiteral("-c"), QStringLiteral("exit 0")}, 0, &bar,
                          caption, 40, 2),
             0);
    // The end text is the caption, or "Progress Bar" when the caption is empty.
    QCOMPARE(bar.texts, QStringList{endText});
    QVERIFY(bar.values.isEmpty());
}

void ShellAndWaitTest::endAllStartedProcessesEndsTheWait() {
    // The program and what it started are ended from inside the wait, as closing the
    // window does, once the program has started its child.
    QTemporaryDir dir;
    const QString pidFile = pathIn(dir.path(), QStringLiteral("child.pid"));
    testsupport::EndAllWhenFileAppears endAll(pidFile);
    const QString script =
        QStringLiteral("sleep 300 & printf '%s' $! > \"$0.tmp\"; mv \"$0.tmp\" \"$0\"; wait");

    // The shell is ended by SIGTERM, so the result is 128 + SIGTERM.
    QCOMPARE(ShellAndWait(binSh(), {QStringLiteral("-c"), script, pidFile}), 128 + SIGTERM);
    const qint64 child = readAll(pidFile).toLongLong();
    QVERIFY(child > 0);
    // The sleep is a grandchild of this test. It must also be ended, and QTRY_VERIFY keeps polling
    // until it is gone.
    QTRY_VERIFY(processIsGone(child));
}

void ShellAndWaitTest::pollEffects_data() {
    QTest::addColumn<int>("k");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("startValue");
    QTest::addColumn<int>("fileCount");
    QTest::addColumn<QString>("text"); // null: the text is left alone
    QTest::addColumn<double>("value"); // negative: the value is left alone
    // A null QString means "text left alone". The "" in the rows is an empty but non-null string.
    const QString none;
    const QString wait0 = QStringLiteral("Please wait.. 0");
    const QString report = QStringLiteral("Processing: report.pdf");

    // Before poll 50, which is five seconds at 100 ms a poll, nothing changes.
    QTest::newRow("quiet before the 50th poll") << 49 << report << 0 << 1 << none << -1.0;
    // At poll 50 the counter shows k - 50 = 0, and the value is set to the start.
    QTest::newRow("50th poll, caption")
        << 50 << report << 0 << 1 << "Processing: report.pdf, Please wait.. 0" << 0.0;
    QTest::newRow("50th poll, no caption") << 50 << "" << 0 << 1 << wait0 << 0.0;
    // Between steps only the counter text changes.
    QTest::newRow("51st poll: text only") << 51 << "" << 0 << 1 << "Please wait.. 1" << -1.0;
    // Every 150th poll after poll 50 adds one step. With one file the step is 10, so poll 200
    // gives 0 + 10.
    QTest::newRow("1 file, first step") << 200 << "" << 0 << 1 << "Please wait.. 150" << 10.0;
    // This is nine steps, so the value is 9 × 10 = 90.
    QTest::newRow("1 file, at the limit")
        << 50 + 150 * 9 << "" << 0 << 1 << "Please wait.. 1350" << 90.0;
    // Twelve steps would give 5 + 120, but the value stops at the start plus 90, which is 95.
    QTest::newRow("1 file, capped at start+90")
        << 50 + 150 * 12 << "" << 5 << 1 << "Please wait.. 1800" << 95.0;
    QTest::newRow("2 files from 50: start") << 50 << "" << 50 << 2 << wait0 << 50.0;
    QTest::newRow("2 files from 50: step 5") << 200 << "" << 50 << 2 << "Please wait.. 150" << 55.0;
    // Twenty steps of 5 would pass the limit, so the value stops at 50 + 45 = 95.
    QTest::newRow("2 files from 50: limit 95")
        << 50 + 150 * 20 << "" << 50 << 2 << "Please wait.. 3000" << 95.0;
    QTest::newRow("3 files: step 3") << 200 << "" << 0 << 3 << "Please wait.. 150" << 3.0;
    // With three files the limit is the start plus 30: 10 + 30 = 40.
    QTest::newRow("3 files: limit start+30")
        << 50 + 150 * 20 << "" << 10 << 3 << "Please wait.. 3000" << 40.0;
    // The step of 10/4 is taken as 2, so two steps at poll 350 give 4.
    QTest::newRow("4 files: step 2.5 rounds to 2")
        << 350 << "" << 0 << 4 << "Please wait.. 300" << 4.0;
    // Here the limit is 23 above the start: 7 + 23 = 30.
    QTest::newRow("4 files: limit start+23")
        << 50 + 150 * 20 << "" << 7 << 4 << "Please wait.. 3000" << 30.0;
    // The step is 0, so the value is still set at each step but stays at 12.
    QTest::newRow("20 files: step 0.5 rounds to 0")
        << 50 + 150 * 5 << "" << 12 << 20 << "Please wait.. 750" << 12.0;
    QTest::newRow("40 files: step 0") << 200 << "" << 30 << 40 << "Please wait.. 150" << 30.0;
}

void ShellAndWaitTest::pollEffects() {
    QFETCH(int, k);
    QFETCH(QString, caption);
    QFETCH(int, startValue);
    QFETCH(int, fileCount);
    QFETCH(QString, text);
    QFETCH(double, value);
    // waitTickFor reports what poll k does, so each poll is checked without a timer running.
    const WaitTick tick = waitTickFor(k, caption, startValue, fileCount);
    QCOMPARE(tick.setsText, !text.isNull());
    if (tick.setsText)
        QCOMPARE(tick.text, text);
    QCOMPARE(tick.setsValue, value >= 0);
    if (tick.setsValue)
        QCOMPARE(tick.value, value);
    // The end text follows the same rule for every row as in the short wait.
    QCOMPARE(waitEndText(caption), caption.isEmpty() ? QStringLiteral("Progress Bar") : caption);
}

QTEST_MAIN(ShellAndWaitTest)
#include "tst_shell_and_wait.moc"
