// The option table and what is made of it: the parser's options, --help.
#include "CommandLineOptions.h"
#include "OptionParser.h"
#include "OptionTable.h"
#include "RenderMethods.h"

#include <QCommandLineParser>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A table of options made up for the cases the program's own table has no row for yet.
const std::vector<OptionRow>& madeUpTable() {
    // Built once and returned by reference to a function-local static. -t takes an optional
    // numeric value named DOTS, --box takes one of two words, and --secret is left out of help.
    static const std::vector<OptionRow> rows{
        OptionRow({u"q"_s, u"quiet"_s}, u"Say nothing."_s),
        OptionRow({u"t"_s, u"trim"_s}, u"Trim the margins, leaving DOTS."_s)
            .withValue(OptionValue::Number, u"DOTS"_s)
            .valueOptional(),
        OptionRow({u"box"_s}, u"The page box."_s).withWords([] {
            return QStringList{u"crop"_s, u"media"_s};
        }),
        OptionRow({u"secret"_s}).hiddenFromHelp(),
    };
    return rows;
}

} // namespace

class OptionTableTest : public QObject {
    Q_OBJECT
private slots:
    void rowsAreWhole();
    void methodWordsAreTheMethodTables();
    void helpListsEveryListedOption();
    void optionalValues_data();
    void optionalValues();
    void madeUpHelp();
};

// For every row of the real table: it has a long name; no name is in two rows; it has help unless
// hidden; it takes a value exactly when it shows a value name; Word rows list words. Looking up
// its first name returns this very row.
void OptionTableTest::rowsAreWhole() {
    QSet<QString> seen;
    for (const OptionRow& row : optionTable()) {
        const QString what = row.names.join(u'/');
        QVERIFY2(row.name().size() > 1, qPrintable(what + u": no long name"_s));
        for (const QString& name : row.names) {
            QVERIFY2(!seen.contains(name), qPrintable(name + u": in two rows"_s));
            seen.insert(name);
        }
        QVERIFY2(row.isHidden() || !row.help.isEmpty(), qPrintable(what + u": no help"_s));
        QCOMPARE(row.takesValue(), !row.shownValueName().isEmpty());
        if (row.value == OptionValue::Word)
            QVERIFY2(row.words && !row.words().isEmpty(), qPrintable(what + u": no words"_s));
        QVERIFY(isOptionName(row.name()));
        QCOMPARE(optionRowNamed(row.names.constFirst()), &row);
    }
    QVERIFY(!isOptionName(u"style"_s));
}

// The --method words follow renderMethods() in order. Its shown value name joins them with '|'.
void OptionTableTest::methodWordsAreTheMethodTables() {
    const OptionRow* method = optionRowNamed(u"m"_s);
    QVERIFY(method && method->words);
    QStringList expected;
    for (const RenderMethodRow& row : renderMethods())
        expected << row.word;
    QCOMPARE(method->words(), expected);
    QCOMPARE(method->shownValueName(), u"gs|bw|acrobat|gflax"_s);
}

void OptionTableTest::helpListsEveryListedOption() {
    const QString help = usageText();
    for (const OptionRow& row : optionTable()) {
        // Qt's layout: "  -m, --method <gs|bw|acrobat|gflax>  The renderer..."
        QStringList names;
        for (const QString& name : row.names)
            names << (name.size() == 1 ? u"-"_s : u"--"_s) + name;
        QString line = u"\n  "_s + names.join(u", "_s);
        // An optional value shows attached: "--trim[=DOTS]".
        if (row.takesValue())
            line += row.presence == ValuePresence::Optional
                        ? u"[="_s + row.shownValueName() + u']'
                        : u" <"_s + row.shownValueName() + u'>';
        // The trailing space stops a name from matching only the start of a longer one. Hidden
        // rows must be absent from help.
        QVERIFY2(help.contains(line + u' ') == !row.isHidden(), qPrintable(line));
    }
}

// A bare optional option is rewritten to "--trim=", with -t also turned into the long form, so the
// next argument stays positional: "7" after -t is a path. Attached values pass as given. Nothing
// after "--" is rewritten.
void OptionTableTest::optionalValues_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("forParser");
    QTest::addColumn<bool>("trim");
    QTest::addColumn<QString>("dots");
    QTest::addColumn<QStringList>("paths");
    // What follows an optional value is never taken for it.
    QTest::newRow("left out") << QStringList{"--trim", "a.pdf"} << QStringList{"--trim=", "a.pdf"}
                              << true << "" << QStringList{"a.pdf"};
    QTest::newRow("short, left out")
        << QStringList{"-t", "7"} << QStringList{"--trim=", "7"} << true << "" << QStringList{"7"};
    QTest::newRow("attached") << QStringList{"--trim=12", "a.pdf"}
                              << QStringList{"--trim=12", "a.pdf"} << true << "12"
                              << QStringList{"a.pdf"};
    QTest::newRow("short, attached") << QStringList{"-t12", "a.pdf"} << QStringList{"-t12", "a.pdf"}
                                     << true << "12" << QStringList{"a.pdf"};
    QTest::newRow("after --, a file")
        << QStringList{"-q", "--", "--trim"} << QStringList{"-q", "--", "--trim"} << false << ""
        << QStringList{"--trim"};
    QTest::newRow("not given") << QStringList{"a.pdf", "--quiet"} << QStringList{"a.pdf", "--quiet"}
                               << false << "" << QStringList{"a.pdf"};
}

void OptionTableTest::optionalValues() {
    QFETCH(QStringList, args);
    const QStringList forParser = withOptionalValuesAttached(args, madeUpTable());
    QTEST(forParser, "forParser");
    QCommandLineParser parser;
    addOptionRows(parser, madeUpTable());
    // The parser expects the program name first.
    QVERIFY2(parser.parse(QStringList{u"program"_s} + forParser), qPrintable(parser.errorText()));
    QTEST(parser.isSet(u"trim"_s), "trim");
    QTEST(parser.value(u"trim"_s), "dots");
    QTEST(parser.positionalArguments(), "paths");
}

// The longest entry, "  --box <crop|media>" at 20 characters, places every help text two spaces
// after it, at column 22.
void OptionTableTest::madeUpHelp() {
    QCommandLineParser parser;
    addOptionRows(parser, madeUpTable());
    const QStringList lines = optionLines(parser, madeUpTable()).split(u'\n');
    QCOMPARE(lines.value(0), u"Options:"_s);
    QCOMPARE(lines.value(1), u"  -q, --quiet         Say nothing."_s);
    QCOMPARE(lines.value(2), u"  -t, --trim[=DOTS]   Trim the margins, leaving DOTS."_s);
    QCOMPARE(lines.value(3), u"  --box <crop|media>  The page box."_s);
    QVERIFY(!lines.join(u'\n').contains(u"secret"_s));
}

QTEST_GUILESS_MAIN(OptionTableTest)
#include "tst_option_table.moc"
