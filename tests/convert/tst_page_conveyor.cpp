// The converter queue: pages one after the other through one converter process, a page
// that needs a process of its own, a converter that dies, and the program's end.
#include "PageConveyor.h"
#include "TestFiles.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

using namespace testsupport;

namespace {

// A stand-in for the converter's -batch mode: reads each page's arguments (every one ending
// in NUL, the page in one more) and answers as the arguments say: "ok" with status 0,
// "bad" with status 1 and a reason, "die" by ending without an answer, "slow" after a
// moment. Every page's process id goes to the file named by the first argument.
const QByteArray kBatchStandIn =
    "args=()\n"
    "while IFS= read -r -d '' a; do\n"
    "  if [ -n \"$a\" ]; then args+=(\"$a\"); continue; fi\n"
    "  echo $$ >> \"${args[0]}\"\n"
    "  case ${args[1]} in\n"
    "  ok) printf '0\\t\\n' ;;\n"
    "  bad) printf '1\\tnconvert: page %s is damaged\\n' \"${args[2]}\" ;;\n"
    "  die) echo 'nconvert: out of luck' >&2; exit 9 ;;\n"
    "  slow) sleep 0.3; printf '0\\t\\n' ;;\n"
    "  esac\n"
    "  args=()\n"
    "done\n";

} // namespace

class PageConveyorTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString converter_, pids_;

    // Runs the pages (the words the stand-in acts on) through one conveyor; the results.
    QList<PageResult> convert(const QStringList& words) {
        QList<PageResult> results;
        PageConveyor queue(
            converter_,
            [&](const PageJob& job) {
                return QStringList{pids_, words.at(job.page - 1), QString::number(job.page)};
            },
            [&](const PageResult& result) { results << result; });
        for (int page = 1; page <= words.size(); ++page) {
            PageJob job;
            job.page = page;
            queue.add(job);
            queue.waitUntilAtMost(1);
        }
        queue.waitUntilAtMost(0);
        return results;
    }

    QStringList pidsSeen() const {
        return QString::fromLatin1(readAll(pids_)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void init() {
        const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
        if (bash.isEmpty())
            QSKIP("needs bash");
        converter_ = dir_.filePath(QStringLiteral("converter"));
        pids_ = dir_.filePath(QStringLiteral("pids"));
        QFile::remove(pids_);
        writeBytes(converter_, "#!" + bash.toLocal8Bit() + "\n" + kBatchStandIn);
        QFile::setPermissions(converter_, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }

    // Every page goes to the one converter process, in order, with its own outcome.
    void pagesShareOneConverter() {
        const QList<PageResult> results = convert({"ok", "bad", "ok", "slow", "ok"});
        QCOMPARE(results.size(), 5);
        QList<int> pages, codes;
        for (const PageResult& result : results) {
            pages << result.job.page;
            codes << result.exitCode;
        }
        QCOMPARE(pages, (QList<int>{1, 2, 3, 4, 5}));
        QCOMPARE(codes, (QList<int>{0, 1, 0, 0, 0}));
        QCOMPARE(results.at(1).message, QStringLiteral("nconvert: page 2 is damaged"));
        QVERIFY(results.at(0).message.isEmpty());
        const QStringList pids = pidsSeen();
        QCOMPARE(pids.size(), 5);
        QCOMPARE(pids.count(pids.first()), 5);
    }

    // A converter that ends without answering fails its page with what it said; the next
    // page is converted by a new one.
    void aConverterThatDiesFailsItsPageOnly() {
        const QList<PageResult> results = convert({"ok", "die", "ok", "ok"});
        QCOMPARE(results.size(), 4);
        QCOMPARE(results.at(1).exitCode, 9);
        QCOMPARE(results.at(1).message, QStringLiteral("nconvert: out of luck"));
        QCOMPARE(results.at(2).exitCode, 0);
        QCOMPARE(results.at(3).exitCode, 0);
        const QStringList pids = pidsSeen();
        QCOMPARE(pids.size(), 4);
        QCOMPARE(pids.at(0), pids.at(1));
        QVERIFY(pids.at(2) != pids.at(1));
        QCOMPARE(pids.at(3), pids.at(2));
    }

    // A converter that cannot be started fails each page with the reason.
    void aMissingConverterFailsEveryPage() {
        converter_ = dir_.filePath(QStringLiteral("missing"));
        const QList<PageResult> results = convert({"ok", "ok"});
        QCOMPARE(results.size(), 2);
        for (const PageResult& result : results) {
            QVERIFY(result.exitCode != 0);
            QVERIFY(!result.message.isEmpty());
        }
    }

    // At the program's end the page under way is waited for and reported, once.
    void thePageUnderWayIsReportedAtTheEnd() {
        QList<PageResult> results;
        PageConveyor queue(
            converter_,
            [&](const PageJob&) { return QStringList{pids_, QStringLiteral("slow")}; },
            [&](const PageResult& result) { results << result; });
        PageJob job;
        job.page = 1;
        queue.add(job);
        PageConveyor::finishAllForExit();
        QCOMPARE(results.size(), 1);
        QCOMPARE(results.first().exitCode, 0);
        QVERIFY(results.first().exiting);
        QCOMPARE(queue.pending(), 0);
    }

    // Ending lets events run (deleting the last page image does), and a renderer may hand
    // over more pages then: they are dropped, never waited for. Pages with a converter of
    // their own, as a user's own renderer script gives them.
    void pagesHandedOverWhileEndingAreDropped() {
        const QString shell = QStandardPaths::findExecutable(QStringLiteral("sh"));
        if (shell.isEmpty())
            QSKIP("needs a POSIX shell");
        PageConveyor* conveyor = nullptr;
        int done = 0;
        PageConveyor queue(
            shell,
            [](const PageJob&) {
                return QStringList{QStringLiteral("-c"), QStringLiteral("sleep 0.2")};
            },
            [&](const PageResult&) {
                ++done;
                for (int page = 2; page <= 4; ++page) {
                    PageJob job;
                    job.page = page;
                    job.ownProcess = true;
                    conveyor->add(job);
                }
                conveyor->waitUntilAtMost(1);
            });
        conveyor = &queue;
        PageJob first;
        first.page = 1;
        first.ownProcess = true;
        queue.add(first);
        PageConveyor::finishAllForExit();
        QCOMPARE(done, 1);
        QCOMPARE(queue.pending(), 0);
    }
};

QTEST_GUILESS_MAIN(PageConveyorTest)
#include "tst_page_conveyor.moc"
