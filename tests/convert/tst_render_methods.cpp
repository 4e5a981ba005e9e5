// The method table: every method has one row, found again by its setting code and its
// command-line word; codes, words and step numbers are never shared; rows stay in the
// order of their codes, which is the order the window's load sequence tests them in.
#include "RenderMethods.h"

#include <QSet>
#include <QTest>

class RenderMethodsTest : public QObject {
    Q_OBJECT
private slots:
    void everyMethodRoundTrips();
    void nothingIsShared();
    void rowsInCodeOrder();
    void unknownCodesAndWords();
};

void RenderMethodsTest::everyMethodRoundTrips() {
    const RenderMethod all[] = {RenderMethod::Ghostscript, RenderMethod::BlackWhite,
                                RenderMethod::Acrobat, RenderMethod::GflAx};
    QCOMPARE(renderMethods().size(), std::size(all));
    for (RenderMethod method : all) {
        const RenderMethodRow& row = renderMethodRow(method);
        QVERIFY(row.method == method);
        QVERIFY(renderMethodWithCode(row.settingCode) == method);
        QVERIFY(renderMethodNamed(row.word) == method);
    }
}

void RenderMethodsTest::nothingIsShared() {
    // The run's steps and the load sequence's are numbered apart (they are shown with the
    // procedure's name): each set is checked on its own.
    QSet<QString> codes, words;
    QSet<int> renderSteps, loadSteps;
    for (const RenderMethodRow& row : renderMethods()) {
        codes << row.settingCode;
        words << row.word;
        renderSteps << row.renderStep;
        loadSteps << row.loadSteps.test << row.loadSteps.select << row.loadSteps.apply;
    }
    const qsizetype rows = qsizetype(renderMethods().size());
    QCOMPARE(codes.size(), rows);
    QCOMPARE(words.size(), rows);
    QCOMPARE(renderSteps.size(), rows);
    QCOMPARE(loadSteps.size(), 3 * rows);
}

void RenderMethodsTest::rowsInCodeOrder() {
    int previous = 0;
    for (const RenderMethodRow& row : renderMethods()) {
        bool number = false;
        const int code = row.settingCode.toInt(&number);
        QVERIFY2(number && code > previous, qPrintable(row.settingCode));
        previous = code;
    }
}

void RenderMethodsTest::unknownCodesAndWords() {
    for (const char* code : {"", "0", "5", "9", " 1", "01", "1.0", "gs"})
        QVERIFY2(!renderMethodWithCode(QString::fromLatin1(code)), code);
    for (const char* word : {"", "GS", "Acrobat", "gs ", "ghostscript", "gflAx", "1"})
        QVERIFY2(!renderMethodNamed(QString::fromLatin1(word)), word);
}

QTEST_APPLESS_MAIN(RenderMethodsTest)
#include "tst_render_methods.moc"
