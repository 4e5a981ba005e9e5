// The terminal's view of a run: its events as lines, boxes as single lines, exit status.
#include "ConsoleFeedback.h"
#include "ConsoleReport.h"
#include "ErrorTrap.h"

#include <QStringList>
#include <QTest>

class ConsoleFeedbackTest : public QObject {
    Q_OBJECT
private slots:
    void reportLines();
    void exitStatus_data();
    void exitStatus();
    void failureLines_data();
    void failureLines();
    void messages();
    void oneLine_data();
    void oneLine();
};

// Only converted pages' paths reach standard output, one per line; the rename notice and the
// failure go to the error sink. The converted files' fileFinished adds nothing to either sink.
void ConsoleFeedbackTest::reportLines() {
    // A run of three files as its events tell it: one converted, one renamed, one failed.
    QStringList out, err;
    ConsoleReport report([&](const QString& l) { out << l; }, [&](const QString& l) { err << l; });
    report.fileStarted(1, 3, QStringLiteral("/in/a.pdf"));
    report.pageConverted(1, QStringLiteral("/out/a-001.pcx"));
    report.fileFinished(
        FileReport{1, QStringLiteral("/in/a.pdf"), FileOutcome::Converted, QString(), 1, 0, 0});
    report.fileStarted(2, 3, QStringLiteral("/in/a.b.pdf"));
    report.pcxRenamed(QStringLiteral("/in/a.b.pdf"), QStringLiteral("/out/a-001.pcx"),
                      QStringLiteral("/out/a.b-001.pcx"));
    report.pageConverted(1, QStringLiteral("/out/a.b-001.pcx"));
    report.fileFinished(
        FileReport{2, QStringLiteral("/in/a.b.pdf"), FileOutcome::Converted, QString(), 1, 0, 0});
    report.fileStarted(3, 3, QStringLiteral("/in/c.pdf"));
    report.fileFinished(FileReport{3, QStringLiteral("/in/c.pdf"), FileOutcome::PasswordRequired,
                                   QString(), 0, 0, 0});
    // The totals read as 3 files, 2 converted, 1 failed, 2 pages and 0 error boxes, the same order
    // exitStatus and the progress summary use.
    report.runFinished(RunTotals{3, 2, 1, 2, 0});

    QCOMPARE(out,
             (QStringList{QStringLiteral("/out/a-001.pcx"), QStringLiteral("/out/a.b-001.pcx")}));
    QCOMPARE(err.size(), 2);
    QVERIFY(err[0].contains(
        QStringLiteral("a-001.pcx was already written by this run; writing a.b-001.pcx")));
    // A failure is the program name, then the source, then the reason, each followed by ": ".
    QCOMPARE(err[1], QStringLiteral("rastrelle: /in/c.pdf: password required"));
    // The run had a failed file, so the status is 1 and not 0.
    QCOMPARE(report.exitStatus(), 1);
}

// The status is 0 only when there were files, none failed and no error box was shown. A failure, a
// box or an empty run each gives 1.
void ConsoleFeedbackTest::exitStatus_data() {
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("failed");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<int>("status");
    QTest::newRow("all converted") << 2 << 0 << 0 << 0;
    QTest::newRow("one failed") << 2 << 1 << 0 << 1;
    QTest::newRow("an error box") << 2 << 0 << 1 << 1;
    QTest::newRow("nothing to convert") << 0 << 0 << 0 << 1;
}

void ConsoleFeedbackTest::exitStatus() {
    QFETCH(int, files);
    QFETCH(int, failed);
    QFETCH(int, boxes);
    QFETCH(int, status);
    ConsoleReport report([](const QString&) {}, [](const QString&) {});
    QCOMPARE(report.exitStatus(), 1); // no run finished yet
    // Converted files are derived as files - failed, and pages are set equal to files. For "one
    // failed" this gives RunTotals{2, 1, 1, 2, 0}.
    report.runFinished(RunTotals{files, files - failed, failed, files, boxes});
    QCOMPARE(report.exitStatus(), status);
}

// A Converted outcome that carries a detail is read as an error box during conversion, not as a
// success. A RendererFailed detail is shown in parentheses only when it is non-empty.
void ConsoleFeedbackTest::failureLines_data() {
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<int>("failedPages");
    QTest::addColumn<QString>("line");
    QTest::newRow("missing") << int(FileOutcome::NotFound) << "" << 0 << "/d/x.pdf: no such file";
    QTest::newRow("not a pdf") << int(FileOutcome::NotPdfOrDamaged) << "" << 0
                               << "/d/x.pdf: not a PDF or damaged";
    QTest::newRow("renderer") << int(FileOutcome::RendererFailed) << "gs said no" << 0
                              << "/d/x.pdf: the renderer failed (gs said no)";
    QTest::newRow("write") << int(FileOutcome::CouldNotWrite) << "Permission denied" << 2
                           << "/d/x.pdf: could not write PCX: Permission denied (2 of 3 pages "
                              "not converted)";
    QTest::newRow("renderer, no detail")
        << int(FileOutcome::RendererFailed) << "" << 0 << "/d/x.pdf: the renderer failed";
    QTest::newRow("an error box") << int(FileOutcome::Converted) << "Disk full" << 0
                                  << "/d/x.pdf: an error happened while it was converted (Disk "
                                     "full)";
}

void ConsoleFeedbackTest::failureLines() {
    QFETCH(int, outcome);
    QFETCH(QString, detail);
    QFETCH(int, failedPages);
    QFETCH(QString, line);
    FileReport report{1, QStringLiteral("/d/x.pdf"), FileOutcome(outcome), detail, 1, failedPages,
                      0};
    // Only the "write" row keeps its one converted page, so 1 converted plus 2 failed gives "2 of
    // 3 pages". Every other row reports no pages at all.
    if (failedPages == 0)
        report.pagesConverted = 0;
    QCOMPARE(ConsoleReport::failureLine(report), line);
}

// Neither run message prints a line. The \r inside the message becomes a space. The error box
// keeps only its text, so the tag and 112 do not appear in the line.
void ConsoleFeedbackTest::messages() {
    QStringList lines;
    ConsoleFeedback feedback([&](const QString& line) { lines << line; });
    feedback.showRunMessage(RunMessage::CouldNotCreatePcx,
                            QStringLiteral("Could not create PCX on /in/bad.pdf"));
    feedback.showRunMessage(RunMessage::Done, QStringLiteral("Done."));
    feedback.showMessage(QStringLiteral("The number of pages must not be more than 32767.\rNo "
                                        "pages were rendered."));
    const QString tag = platform::ErrorTrap::tagFor(QStringLiteral("PDF"), QStringLiteral("P"));
    feedback.showErrorBox(platform::ErrorTrap::boxText(QStringLiteral("File not found"), tag, 112));
    QCOMPARE(lines, (QStringList{QStringLiteral("rastrelle: The number of pages must not be more "
                                                "than 32767. No pages were rendered."),
                                 QStringLiteral("rastrelle: error: File not found")}));
}

// Every kind of line break (CR LF, a lone CR, LF), runs of them, and spaces around them fold into
// a single space, and the ends are trimmed. An empty text stays empty.
void ConsoleFeedbackTest::oneLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << QStringLiteral("No files added.")
                           << QStringLiteral("No files added.");
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("a b");
    QTest::newRow("blank line") << QStringLiteral("a\r\rb") << QStringLiteral("a b");
    QTest::newRow("LF, spaces") << QStringLiteral(" a \n\n b \n") << QStringLiteral("a b");
    QTest::newRow("empty") << QString() << QString();
}

void ConsoleFeedbackTest::oneLine() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ConsoleFeedback::oneLine(text), expected);
}

QTEST_GUILESS_MAIN(ConsoleFeedbackTest)
#include "tst_console_feedback.moc"
