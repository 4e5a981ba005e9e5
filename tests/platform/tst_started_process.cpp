// The process runner: where a program's output goes, its working folder and environment, a
// wait callback that ends the program with what it started, and a watch that runs while
// the program runs and stops at its end.
#include "Separator.h"
#include "StartedProcess.h"
#include "TestFiles.h"
#include "TestProcesses.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using platform::ProcessLaunch;
using platform::ProcessOutput;
using platform::StartedProcess;
using testsupport::binSh;
using testsupport::processIsGone;

namespace {

ProcessLaunch shell(const QString& command, ProcessOutput output = ProcessOutput::Forwarded) {
    ProcessLaunch launch;
    launch.program = binSh();
    launch.arguments = {QStringLiteral("-c"), command};
    launch.output = output;
    return launch;
}

} // namespace

class StartedProcessTest : public QObject {
    Q_OBJECT

private slots:
    void outputGoesWhereAsked_data();
    void outputGoesWhereAsked();
    void startsInItsFolderWithTheExtraEnvironment();
    void programThatCannotStartSaysWhy();
    void callbackAnsweringFalseEndsTheProgramAndItsChildren();
    void watchRunsWhileTheProgramRuns();
};

void StartedProcessTest::outputGoesWhereAsked_data() {
    QTest::addColumn<int>("output");
    QTest::addColumn<QByteArray>("readOutput");
    QTest::addColumn<QByteArray>("readErrorOutput");
    QTest::newRow("merged") << int(ProcessOutput::Merged) << QByteArray("out\nerr\n")
                            << QByteArray();
    QTest::newRow("error only") << int(ProcessOutput::ErrorOnly) << QByteArray()
                                << QByteArray("err\n");
}

void StartedProcessTest::outputGoesWhereAsked() {
    QFETCH(int, output);
    QFETCH(QByteArray, readOutput);
    QFETCH(QByteArray, readErrorOutput);
    StartedProcess process;
    QVERIFY(process.start(
        shell(QStringLiteral("echo out; echo err >&2; exit 4"), ProcessOutput(output))));
    QCOMPARE(process.wait(), 4);
    QCOMPARE(process.readOutput(), readOutput);
    QCOMPARE(process.readErrorOutput(), readErrorOutput);
}

void StartedProcessTest::startsInItsFolderWithTheExtraEnvironment() {
    QTemporaryDir dir;
    ProcessLaunch launch = shell(
        QStringLiteral("printf '%s|%s|%s' \"$(pwd -P)\" \"$ONE\" \"$TWO\""), ProcessOutput::Merged);
    launch.workingFolder = dir.path();
    launch.environment = {QStringLiteral("ONE=a=b"), QStringLiteral("TWO=")};
    StartedProcess process;
    QVERIFY(process.start(launch));
    QCOMPARE(process.wait(), 0);
    QCOMPARE(QString::fromLocal8Bit(process.readOutput()),
             QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("|a=b|"));
}

void StartedProcessTest::programThatCannotStartSaysWhy() {
    QTemporaryDir dir;
    ProcessLaunch launch;
    launch.program = platform::joinPath(dir.path(), QStringLiteral("missing"));
    StartedProcess process;
    QVERIFY(!process.start(launch));
    QVERIFY(!process.isRunning());
    QVERIFY(!process.errorText().isEmpty());
}

void StartedProcessTest::callbackAnsweringFalseEndsTheProgramAndItsChildren() {
    QTemporaryDir dir;
    const QString pidFile = platform::joinPath(dir.path(), QStringLiteral("child.pid"));
    ProcessLaunch launch = shell(
        QStringLiteral("sleep 300 & printf '%s' $! > \"$0.tmp\"; mv \"$0.tmp\" \"$0\"; wait"));
    launch.arguments << pidFile;
    StartedProcess process;
    QVERIFY(process.start(launch));
    int polls = 0;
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
    QTRY_VERIFY(processIsGone(child));
}

void StartedProcessTest::watchRunsWhileTheProgramRuns() {
    StartedProcess process;
    QVERIFY(process.start(shell(QStringLiteral("sleep 0.5"))));
    int polls = 0;
    bool ended = false;
    connect(&process, &StartedProcess::ended, this, [&] { ended = true; });
    process.watch([&] {
        ++polls;
        return true;
    });
    QTRY_VERIFY(ended);
    const int pollsAtTheEnd = polls;
    QVERIFY(pollsAtTheEnd > 0);
    QTest::qWait(300);
    QCOMPARE(polls, pollsAtTheEnd);
    QCOMPARE(process.exitCode(), 0);
}

QTEST_GUILESS_MAIN(StartedProcessTest)
#include "tst_started_process.moc"
