// --name: what each field gives, and the templates that are refused with their reason.
#include "NameTemplate.h"

#include <QTest>

class NameTemplateTest : public QObject {
    Q_OBJECT
private slots:
    void fields_data();
    void fields();
    void refused_data();
    void refused();
};

// Every name gets ".pcx", and fileName is called with name "report" and method "acrobat". A width
// is a minimum, zero-padded: 7 with 04 gives 0007, while 123 with 2 stays 123. hasPage is true
// only when the template has a {page} field, not just {pages}. Doubled braces are literal braces.
// A lone surrogate passes through unchanged.
void NameTemplateTest::fields_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hasPage");
    QTest::newRow("name and padded page") << "{name}_p{page:04}" << 7 << 12 << "report_p0007.pcx"
                                          << true;
    QTest::newRow("page wider than its width") << "{page:2}" << 123 << 200 << "123.pcx" << true;
    QTest::newRow("page and count") << "{page}-of-{pages}" << 3 << 9 << "3-of-9.pcx" << true;
    QTest::newRow("padded count") << "{pages:03}" << 1 << 9 << "009.pcx" << false;
    QTest::newRow("method") << "{method}-{name}-{page}" << 1 << 1 << "acrobat-report-1.pcx"
                            << true;
    QTest::newRow("braces") << "{{{name}}}" << 1 << 1 << "{report}.pcx" << false;
    QTest::newRow("closing braces first") << "}}{{" << 1 << 1 << "}{.pcx" << false;
    QTest::newRow("plain text") << "cover" << 1 << 1 << "cover.pcx" << false;
    QTest::newRow("not UTF-8 bytes kept") << QString::fromUtf16(u"\xDCE9t\xE9{page}") << 2 << 2
                                          << QString::fromUtf16(u"\xDCE9t\xE9" u"2.pcx") << true;
}

void NameTemplateTest::fields() {
    QFETCH(QString, text);
    QFETCH(int, page);
    QFETCH(int, pages);
    QFETCH(QString, name);
    QFETCH(bool, hasPage);
    QString error;
    // parse returns something that tests false on failure and is used through ->. On failure it
    // fills error with the reason.
    const auto parsed = NameTemplate::parse(text, &error);
    QVERIFY2(parsed, qPrintable(error));
    QCOMPARE(parsed->fileName(QStringLiteral("report"), page, pages, QStringLiteral("acrobat")),
             name);
    QCOMPARE(parsed->hasPage(), hasPage);
}

// Positions are 1-based. In "x{na{page}" the first '{' at 2 is the one reported, because another
// '{' opens before it closes. Widths must be 1 to 9 digits, and only {page} and {pages} take one.
// An empty template is refused.
void NameTemplateTest::refused_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown field") << "{nom}"
                                   << "--name: unknown field {nom} (the fields are {name}, "
                                      "{page}, {page:03}, {pages} and {method}; {{ and }} are "
                                      "braces)";
    QTest::newRow("empty field") << "a{}" << "--name: unknown field {} (the fields are {name}, "
                                             "{page}, {page:03}, {pages} and {method}; {{ and }} "
                                             "are braces)";
    QTest::newRow("unclosed") << "{page" << "--name: '{' at 1 is not closed ({{ is a brace)";
    QTest::newRow("opened twice") << "x{na{page}" << "--name: '{' at 2 is not closed ({{ is a brace)";
    QTest::newRow("closes nothing") << "a}b" << "--name: '}' at 2 closes no field (}} is a brace)";
    QTest::newRow("separator") << "{name}/{page}"
                               << "--name: a name cannot hold '/': the PCX files go into one folder";
    // The explicit length of 8 keeps the embedded NUL, which would otherwise end the string after
    // "a".
    QTest::newRow("NUL") << QString::fromUtf16(u"a\0{page}", 8) << "--name: a name cannot hold a NUL character";
    QTest::newRow("width on a word") << "{method:2}" << "--name: {method:2} takes no width";
    QTest::newRow("width not a number") << "{page:-3}"
                                        << "--name: {page:-3}: the width is a number of digits "
                                           "from 1 to 9, as in {page:03}";
    QTest::newRow("width too large") << "{page:10}"
                                     << "--name: {page:10}: the width is a number of digits from "
                                        "1 to 9, as in {page:03}";
    QTest::newRow("empty") << "" << "--name: the name is empty";
}

void NameTemplateTest::refused() {
    QFETCH(QString, text);
    QFETCH(QString, reason);
    QString error;
    QVERIFY(!NameTemplate::parse(text, &error));
    QCOMPARE(error, reason);
}

QTEST_APPLESS_MAIN(NameTemplateTest)
#include "tst_name_template.moc"
