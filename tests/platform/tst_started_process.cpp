// The process runner: where a program's output goes, its input, its working folder and
// environment, its process group, a wait callback that ends the program with what it
// started, a watch that runs while the program runs and stops at its end, and the grace a
// program is given to end.
#include "Separator.h"
#include "StartedProcess.h"
#include "TestFiles.h"
#include "TestProcesses.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

using platform::ProcessLaunch;
using platform::ProcessOutput;
using platform::StartedProcess;
using testsupport::binSh;
using testsupport::processIsGone;

namespace {

// Runs one command line through sh -c; output is Forwarded unless asked otherwise, and the other
// launch fields keep their defaults.
ProcessLaunch shell(const QString& command, ProcessOutput output = ProcessOutput::Forwarded) {
    ProcessLaunch launch;
    launch.program = binSh();
    launch.arguments = {QStringLiteral("-c"), command};
    launch.output = output;
    return launch;
}

// The shell's own process group, as the kernel tells it (the fifth field of its stat).
const char* kPrintProcessGroup = "read -r stat < /proc/$$/stat; set -- ${stat##*) }; echo $3";

} // namespace

class StartedProcessTest : public QObject {
    Q_OBJECT

private slots:
    void outputGoesWhereAsked_data();
    void outputGoesWhereAsked();
    void startsInItsFolderWithTheExtraEnvironment();
    void inputReachesTheProgram_data();
    void inputReachesTheProgram();
    void separateOutputsArriveWhileTheProgramRuns();
    void leadsItsOwnProcessGroupUnlessTold_data();
    void leadsItsOwnProcessGroupUnlessTold();
    void endingAProgramInThisGroupLeavesTheGroupAlone();
    void endingWaitsForTheGrace_data();
    void endingWaitsForTheGrace();
    void programThatCannotStartSaysWhy();
    void callbackAnsweringFalseEndsTheProgramAndItsChildren();
    void watchRunsWhileTheProgramRuns();
};

void StartedProcessTest::outputGoesWhereAsked_data() {
    QTest::addColumn<int>("output");
    QTest::addColumn<QByteArray>("readOutput");
    QTest::addColumn<QByteArray>("readErrorOutput");
    // Merged puts both streams into readOutput in the order written, ErrorOnly leaves readOutput
    // empty, and Separate keeps each stream apart.
    QTest::newRow("merged") << int(ProcessOutput::Merged) << QByteArray("out\nerr\n")
                            << QByteArray();
    QTest::newRow("error only") << int(ProcessOutput::ErrorOnly) << QByteArray()
                                << QByteArray("err\n");
    QTest::newRow("separate") << int(ProcessOutput::Separate) << QByteArray("out\n")
                              << QByteArray("err\n");
}

void StartedProcessTest::outputGoesWhereAsked() {
    QFETCH(int, output);
    QFETCH(QByteArray, readOutput);
    QFETCH(QByteArray, readErrorOutput);
    StartedProcess process;
    QVERIFY(process.start(
        shell(QStringLiteral("echo out; echo err >&2; exit 4"), ProcessOutput(output))));
    // wait returns the program's exit code, 4 here from exit 4, and what it printed can still be
    // read after its end.
    QCOMPARE(process.wait(), 4);
    QCOMPARE(process.readOutput(), readOutput);
    QCOMPARE(process.readErrorOutput(), readErrorOutput);
}

void StartedProcessTest::startsInItsFolderWithTheExtraEnvironment() {
    QTemporaryDir dir;
    // pwd -P prints the folder with links resolved, hence the canonical path in the comparison
    // below.
    ProcessLaunch launch = shell(
        QStringLiteral("printf '%s|%s|%s' \"$(pwd -P)\" \"$ONE\" \"$TWO\""), ProcessOutput::Merged);
    launch.workingFolder = dir.path();
    // Only the first = parts name from value, so ONE is "a=b"; TWO is set but empty, so nothing is
    // printed after the last bar.
    launch.environment = {QStringLiteral("ONE=a=b"), QStringLiteral("TWO=")};
    StartedProcess process;
    QVERIFY(process.start(launch));
    QCOMPARE(process.wait(), 0);
    QCOMPARE(QString::fromLocal8Bit(process.readOutput()),
             QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("|a=b|"));
}

void StartedProcessTest::inputReachesTheProgram_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("none: the program reads an end at once") << QByteArray();
    // The length is given because the literal holds NULs, and the array would otherwise end at the
    // first of them.
    QTest::newRow("names ended by NUL") << QByteArray("a b.pdf\0c\nd.pdf\0", 16);
    // More than a pipe holds: written while the program reads, then ended.
    QTest::newRow("longer than a pipe") << QByteArray(300 * 1024, 'x');
}

void StartedProcessTest::inputReachesTheProgram() {
    QFETCH(QByteArray, input);
    ProcessLaunch launch = shell(QStringLiteral("cat; echo end >&2"), ProcessOutput::Separate);
    launch.input = input;
    StartedProcess process;
    QVERIFY(process.start(launch));
    // Polling isRunning instead of calling wait makes the test fail after ten seconds instead of
    // hanging.
    QTRY_VERIFY_WITH_TIMEOUT(!process.isRunning(), 10000); // never, when the input never ends
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(process.readOutput(), input);
    // The line on error output shows that cat saw the end of its input and the shell went on past
    // it.
    QCOMPARE(process.readErrorOutput(), QByteArray("end\n"));
}

void StartedProcessTest::separateOutputsArriveWhileTheProgramRuns() {
    QTemporaryDir dir;
    const QString go = platform::joinPath(dir.path(), QStringLiteral("go"));
    // The script loops until the file named by $0 exists; $0 is the first argument after the
    // command line, appended below.
    ProcessLaunch launch =
        shell(QStringLiteral("echo out1; echo err1 >&2; while [ ! -e \"$0\" ]; do sleep 0.05; "
                             "done; echo out2; echo err2 >&2"),
              ProcessOutput::Separate);
    launch.arguments << go;
    StartedProcess process;
    QByteArray output;
    QByteArray errorOutput;
    // Each handler appends what has arrived so far; they capture locals by reference and so must
    // not fire after this test returns.
    connect(&process, &StartedProcess::outputReady, this, [&] { output += process.readOutput(); });
    connect(&process, &StartedProcess::errorOutputReady, this,
            [&] { errorOutput += process.readErrorOutput(); });
    QVERIFY(process.start(launch));
    // The first lines must arrive before the go file exists, which shows output is passed on while
    // the program runs, not only at its end.
    QTRY_COMPARE(output, QByteArray("out1\n"));
    QTRY_COMPARE(errorOutput, QByteArray("err1\n"));
    QVERIFY(process.isRunning());
    QFile file(go);
    // Making the go file lets the script leave its loop and print its second lines.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(process.wait(), 0);
    // By the time wait returns, the handlers have collected every line, so nothing is left unread.
    QCOMPARE(output, QByteArray("out1\nout2\n"));
    QCOMPARE(errorOutput, QByteArray("err1\nerr2\n"));
}

void StartedProcessTest::leadsItsOwnProcessGroupUnlessTold_data() {
    QTest::addColumn<bool>("ownProcessGroup");
    QTest::newRow("own group") << true;
    QTest::newRow("this program's group") << false;
}

void StartedProcessTest::leadsItsOwnProcessGroupUnlessTold() {
    QFETCH(bool, ownProcessGroup);
    // The shell prints its process group and then its own pid: in a group of its own the two
    // match, otherwise the group is this test's.
    ProcessLaunch launch =
        shell(QString::fromLatin1(kPrintProcessGroup) + QStringLiteral("; echo $$"),
              ProcessOutput::Merged);
    launch.ownProcessGroup = ownProcessGroup;
    StartedProcess process;
    QVERIFY(process.start(launch));
    QCOMPARE(process.wait(), 0);
    const QList<QByteArray> lines = process.readOutput().trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    const qint64 group = lines[0].toLongLong();
    QCOMPARE(group, ownProcessGroup ? lines[1].toLongLong() : qint64(::getpgrp()));
}

// Were the group signalled, this test would end with the program.
void StartedProcessTest::endingAProgramInThisGroupLeavesTheGroupAlone() {
    // exec lets sleep take the shell's place, so the process that is ended is the one that was
    // started.
    ProcessLaunch launch =
        shell(QStringLiteral("echo ready; exec sleep 300"), ProcessOutput::Merged);
    launch.ownProcessGroup = false;
    StartedProcess process;
    QVERIFY(process.start(launch));
    QByteArray printed;
    // Reads inside QTRY_COMPARE pile up in printed until the whole "ready" line has come, so the
    // program is surely running when it is ended.
    QTRY_COMPARE(printed += process.readOutput(), QByteArray("ready\n"));
    // isRunning is checked straight after with no wait, so end returns only once the program is
    // gone.
    process.end();
    QVERIFY(!process.isRunning());
    // The expected code is 128 plus the signal number of SIGTERM, the signal end sends first.
    QCOMPARE(process.exitCode(), 128 + SIGTERM);
}

void StartedProcessTest::endingWaitsForTheGrace_data() {
    QTest::addColumn<bool>("endAll");
    QTest::addColumn<int>("grace");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");
    // The program takes a second to clear up once asked: more than the usual moment.
    QTest::newRow("end, usual moment") << false << 0 << 128 + SIGKILL << QByteArray("ready\n");
    QTest::newRow("end, long grace") << false << 10000 << 7 << QByteArray("ready\ncleared up\n");
    QTest::newRow("end all, usual moment") << true << 0 << 128 + SIGKILL << QByteArray("ready\n");
    QTest::newRow("end all, long grace") << true << 10000 << 7 << QByteArray("ready\ncleared up\n");
}

void StartedProcessTest::endingWaitsForTheGrace() {
    QFETCH(bool, endAll);
    QFETCH(int, grace);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    // sleep runs in the background under wait, so the shell can run its trap as soon as TERM comes
    // instead of after sleep ends.
    ProcessLaunch launch = shell(QStringLiteral("trap 'sleep 1; echo cleared up; exit 7' TERM; "
                                                "echo ready; sleep 300 & wait"),
                                 ProcessOutput::Merged);
    launch.endGraceMilliseconds = grace;
    StartedProcess process;
    QVERIFY(process.start(launch));
    QByteArray printed;
    QTRY_VERIFY((printed += process.readOutput()).contains("ready"));
    // The static endAll must reach this process too and honour its grace just as end does.
    if (endAll)
        StartedProcess::endAll();
    else
        process.end();
    QTRY_VERIFY(!process.isRunning());
    QCOMPARE(process.exitCode(), exitCode);
    // What was read while waiting for "ready", together with what is left, must make the whole
    // output.
    QCOMPARE(printed + process.readOutput(), output);
}

void StartedProcessTest::programThatCannotStartSaysWhy() {
    QTemporaryDir dir;
    ProcessLaunch launch;
    launch.program = platform::joinPath(dir.path(), QStringLiteral("missing"));
    StartedProcess process;
    // start answers false for a program that does not exist, leaves nothing running, and puts a
    // reason in errorText.
    QVERIFY(!process.start(launch));
    QVERIFY(!process.isRunning());
    QVERIFY(!process.errorText().isEmpty());
}

void StartedProcessTest::callbackAnsweringFalseEndsTheProgramAndItsChildren() {
    QTemporaryDir dir;
    const QString pidFile = platform::joinPath(dir.path(), QStringLiteral("child.pid"));
    // The background sleep's pid is written to a .tmp file and then moved into place, so the pid
    // file never holds a half-written number.
    ProcessLaunch launch = shell(
        QStringLiteral("sleep 300 & printf '%s' $! > \"$0.tmp\"; mv \"$0.tmp\" \"$0\"; wait"));
    launch.arguments << pidFile;
    StartedProcess process;
    QVERIFY(process.start(launch));
    int polls = 0;
    // The callback is asked while waiting. It answers true while the pid file is absent, and its
    // first false ends the shell and, as checked below, the sleep it started.
    const int exitCode = process.wait([&] {
        ++polls;
        return !QFile::exists(pidFile);
    });
    QCOMPARE(exitCode, 128 + SIGTERM);
    QVERIFY(polls >= 1);
    QFile file(pidFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const qint64 child = file.readAll().toLongLong();
    QVERIFY(child > 0);
    // The child may take a moment to go after being signalled, hence QTRY.
    QTRY_VERIFY(processIsGone(child));
}

void StartedProcessTest::watchRunsWhileTheProgramRuns() {
    StartedProcess process;
    QVERIFY(process.start(shell(QStringLiteral("sleep 0.5"))));
    int polls = 0;
    bool ended = false;
    connect(&process, &StartedProcess::ended, this, [&] { ended = true; });
    // The callback always answers true, so only the program's own end can stop the watch.
    process.watch([&] {
        ++polls;
        return true;
    });
    QTRY_VERIFY(ended);
    const int pollsAtTheEnd = polls;
    QVERIFY(pollsAtTheEnd > 0);
    // No new polls in 300 ms after the end show that the watch stopped with the program.
    QTest::qWait(300);
    QCOMPARE(polls, pollsAtTheEnd);
    QCOMPARE(process.exitCode(), 0);
}

QTEST_GUILESS_MAIN(StartedProcessTest)
#include "tst_started_process.moc"
