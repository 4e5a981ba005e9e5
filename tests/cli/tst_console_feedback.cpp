// The terminal's view of a run: progress lines counted per file, boxes as single lines.
#include "ConsoleFeedback.h"
#include "ErrorTrap.h"

#include <QtTest>

class ConsoleFeedbackTest : public QObject {
    Q_OBJECT
private slots:
    void progressLines_data();
    void progressLines();
    void messages();
    void oneLine_data();
    void oneLine();
};

void ConsoleFeedbackTest::progressLines_data() {
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<QStringList>("events"); // "take": the run takes a file; others: texts
    QTest::addColumn<QStringList>("expected");

    // What the run and the converter's waits set while two files of the same name
    // (from different folders) are converted, two pages and a long wait on the first.
    const QStringList twoFiles{QStringLiteral("take"),
                               QStringLiteral("Processing: a.pdf"),
                               QStringLiteral("Processing: a.pdf, Please wait.. 0"),
                               QStringLiteral("Processing: a.pdf, Please wait.. 1"),
                               QStringLiteral("Processing: a.pdf"),
                               QStringLiteral("Processing: a.pdf"),
                               QStringLiteral("take"),
                               QStringLiteral("Processing: a.pdf"),
                               QStringLiteral("Processing: a.pdf"),
                               QStringLiteral("Progress Bar")};
    QTest::newRow("one line per file") << false << twoFiles
                                       << QStringList{QStringLiteral("[1/2] Processing: a.pdf"),
                                                      QStringLiteral("[2/2] Processing: a.pdf")};
    QTest::newRow("quiet") << true << twoFiles << QStringList();
    QTest::newRow("no file taken")
        << false << QStringList{QStringLiteral("Processing: x.pdf")} << QStringList();
    QTest::newRow("other texts do not use up the file")
        << false
        << QStringList{QStringLiteral("take"), QStringLiteral("Progress Bar"),
                       QStringLiteral("Processing: b.pdf")}
        << QStringList{QStringLiteral("[1/2] Processing: b.pdf")};
}

void ConsoleFeedbackTest::progressLines() {
    QFETCH(bool, quiet);
    QFETCH(QStringList, events);
    QFETCH(QStringList, expected);
    QStringList lines;
    ConsoleFeedback feedback(quiet, [&](const QString& line) { lines << line; });
    feedback.setFileCount(2);
    for (const QString& event : events) {
        if (event == QLatin1String("take"))
            feedback.nextFileTaken();
        else
            feedback.setProgressText(event);
    }
    QCOMPARE(lines, expected);
    QCOMPARE(feedback.progressText(), events.last());
}

void ConsoleFeedbackTest::messages() {
    QStringList lines;
    ConsoleFeedback feedback(true, [&](const QString& line) { lines << line; });
    feedback.showMessage(QStringLiteral("Could not create PCX on /in/bad.pdf"));
    feedback.showMessage(QStringLiteral("Done."));
    const QString tag = platform::ErrorTrap::tagFor(QStringLiteral("PDF"), QStringLiteral("P"));
    feedback.showErrorBox(platform::ErrorTrap::boxText(QStringLiteral("File not found"), tag, 112));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QStringLiteral("Could not create PCX on /in/bad.pdf"));
    QVERIFY2(lines[1].startsWith(QStringLiteral("Application Error: File not found ") + tag +
                                 QStringLiteral("at line 112 Please email")),
             qPrintable(lines[1]));
}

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
