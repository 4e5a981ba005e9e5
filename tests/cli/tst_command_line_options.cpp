// Valid command lines and what they ask for (wrong ones are run against the program
// itself in arguments_test.sh).
#include "CommandLineOptions.h"

#include <QtTest>

Q_DECLARE_METATYPE(RenderMethod)

class CommandLineOptionsTest : public QObject {
    Q_OBJECT
private slots:
    void parses_data();
    void parses();
    void answersTheRun();
};

void CommandLineOptionsTest::parses_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<RenderMethod>("method");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("pages");
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<bool>("firstPage");
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<QStringList>("paths");
    const QString p1 = QStringLiteral("1");
    const QString r144 = QStringLiteral("144");

    QTest::newRow("defaults") << QStringList{"--convert", "a.pdf"} << RenderMethod::Ghostscript
                              << QString() << QString() << p1 << r144 << false << false
                              << QStringList{"a.pdf"};
    QTest::newRow("everything, options after the files")
        << QStringList{"a.pdf", "--convert", "dir",     "--method", "gflax",
                       "--out", "o",         "--pages", "3",        "--resolution=300",
                       "--ext", "pdf",       "--quiet"}
        << RenderMethod::Gflax << "o"
        << "pdf"
        << "3"
        << "300" << false << true << QStringList{"a.pdf", "dir"};
    QTest::newRow("values after =, first page, beside")
        << QStringList{"--convert", "--method=bw", "--first-page", "--beside", "--ext=.PDF", "x"}
        << RenderMethod::BlackWhite << QString() << "PDF" << p1 << r144 << true << false
        << QStringList{"x"};
    QTest::newRow("acrobat; -- ends the options")
        << QStringList{"--convert", "--method", "acrobat", "--", "--quiet", "-"}
        << RenderMethod::Acrobat << QString() << QString() << p1 << r144 << false << false
        << QStringList{"--quiet", "-"};
}

void CommandLineOptionsTest::parses() {
    QFETCH(QStringList, args);
    const ParsedCommandLine parsed = parseCommandLine(args);
    QVERIFY2(parsed.ok(), qPrintable(parsed.error));
    const CommandLineOptions& o = parsed.options;
    QFETCH(RenderMethod, method);
    QCOMPARE(o.method, method);
    QTEST(o.outputFolder, "out");
    QTEST(o.extension, "ext");
    QTEST(o.pages, "pages");
    QTEST(o.resolution, "resolution");
    QTEST(o.firstPageOnly, "firstPage");
    QTEST(o.quiet, "quiet");
    QTEST(o.paths, "paths");
    QVERIFY(!o.help && !o.version);
}

void CommandLineOptionsTest::answersTheRun() {
    CommandLineOptions options;
    const OptionChoices choices(options);
    QVERIFY(choices.saveBesideSourceSelected() && !choices.saveToFolderSelected());
    QVERIFY(choices.ghostscriptSelected() && !choices.acrobatSelected() &&
            !choices.blackWhiteSelected() && !choices.gflaxSelected());
    QCOMPARE(choices.firstPageOnlyState(), 0);
    options.outputFolder = QStringLiteral("o");
    options.method = RenderMethod::Gflax;
    options.firstPageOnly = true;
    QVERIFY(!choices.saveBesideSourceSelected() && choices.saveToFolderSelected());
    QCOMPARE(choices.outputFolderText(), QStringLiteral("o"));
    QVERIFY(choices.gflaxSelected() && !choices.ghostscriptSelected());
    QCOMPARE(choices.firstPageOnlyState(), 1);
}

QTEST_GUILESS_MAIN(CommandLineOptionsTest)
#include "tst_command_line_options.moc"
