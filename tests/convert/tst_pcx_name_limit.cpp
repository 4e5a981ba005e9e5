// A PCX name longer than the file system takes is cut in the part that comes from the
// document's name; the page number and the extension stay, and no character is cut in two.
#include "PcxNames.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

class TestPcxNameLimit : public QObject {
    Q_OBJECT

private slots:
    void shortened_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("documentPart");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fits") << "report-001.pcx" << 6 << 14 << "report-001.pcx";
        QTest::newRow("one byte over") << "report-001.pcx" << 6 << 13 << "repor-001.pcx";
        QTest::newRow("document part all gone") << "report-001.pcx" << 6 << 8 << "-001.pcx";
        QTest::newRow("acrobat's page part")
            << "report_Page_0001.pcx" << 6 << 18 << "repo_Page_0001.pcx";
        // "é" is two bytes in UTF-8: one byte too many takes the whole letter.
        QTest::newRow("two-byte letter")
            << QString::fromUtf8("abé-001.pcx") << 3 << 11 << "ab-001.pcx";
        // A character outside the basic plane is two UTF-16 units: never split.
        QTest::newRow("four-byte character")
            << QString::fromUtf8("a\U0001F600-001.pcx") << 3 << 12 << "a-001.pcx";
        QTest::newRow("unknown document part: cut before the extension")
            << "abcdef.pcx" << 0 << 8 << "abcd.pcx";
    }
    void shortened() {
        QFETCH(QString, name);
        QFETCH(int, documentPart);
        QFETCH(int, limit);
        QFETCH(QString, expected);
        const QString got = PcxNames::shortenedToFit(name, documentPart, limit);
        QCOMPARE(got, expected);
        QVERIFY(QFile::encodeName(got).size() <= limit);
    }

    // The run's choice of names applies the folder's own limit; every other rule stays.
    void chosenNamesFitTheFolder() {
        QTemporaryDir folder;
        const QString out = folder.path() + QLatin1Char('/');
        const int limit =
            int(::pathconf(QFile::encodeName(folder.path()).constData(), _PC_NAME_MAX));
        const QString longName = QString(limit, QLatin1Char('y'));
        PcxNames names;
        names.beginDocument(1, out + longName + QStringLiteral(".pdf"));
        bool renamed = true;
        const QString chosen = names.choose(out + longName + QStringLiteral("-001.pcx"), &renamed);
        QCOMPARE(chosen, out + QString(limit - 8, QLatin1Char('y')) + QStringLiteral("-001.pcx"));
        QVERIFY(!renamed); // shortened, not renamed for another document
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));

        names.beginDocument(2, out + QStringLiteral("short.pdf"));
        QCOMPARE(names.choose(out + QStringLiteral("short-001.pcx")),
                 out + QStringLiteral("short-001.pcx"));
    }
};

QTEST_MAIN(TestPcxNameLimit)
#include "tst_pcx_name_limit.moc"
