// The window's message boxes: texts that can be selected, addresses kept on one line.
#include "WindowDialogs.h"

#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// kHelp ends with kAddress, so linesOf(kAddress) finds the address at the end of the laid-out help
// text.
const QString kAddress = QStringLiteral("https://www.kestrune.example/contact");
const QString kHelp = QStringLiteral("Questions? Please contact Team Kestrune at ") + kAddress;

// The label's text laid out as the label lays it out.
struct ShownText {
    QTextDocument document;
    // Copies the label's font and contents width, with no document margin, so line breaks match
    // what the label shows; the label's HTML is parsed as the label parses it.
    explicit ShownText(const QLabel* label) {
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(label->text());
        document.setTextWidth(label->contentsRect().width());
        document.size(); // lays the text out
    }
    // How many lines the given piece of the text is spread over.
    int linesOf(const QString& piece) {
        // Searching the plain text keeps markup from shifting positions; a piece that is not found
        // gives 0.
        const int at = document.toPlainText().indexOf(piece);
        if (at < 0)
            return 0;
        const QTextBlock first = document.findBlock(at);
        const QTextBlock last = document.findBlock(at + piece.size() - 1);
        // A piece that spans two blocks sits in two paragraphs and so takes at least two lines; 2
        // is returned without counting further.
        if (first != last)
            return 2;
        const QTextLayout* layout = first.layout();
        // A block with no laid-out lines gives 0.
        if (layout->lineCount() == 0)
            return 0;
        const int start = layout->lineForTextPosition(at - first.position()).lineNumber();
        const int end =
            layout->lineForTextPosition(at + piece.size() - 1 - first.position()).lineNumber();
        return end - start + 1;
    }
};

} // namespace

class TestWindowDialogs : public QObject {
    Q_OBJECT

private slots:
    // The rows compare boxRichText output as exact strings. Plain lines become pre-wrap
    // paragraphs. A line with an address becomes one white-space:pre paragraph when the callback
    // says it fits; otherwise the text before the address wraps and the address stands alone, kept
    // whole.
    void richTextKeepsTheTextAndItsAddresses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<QString>("html");
        const QString wrapped =
            QStringLiteral("<p style=\"margin:0; white-space:pre-wrap\">%1</p>");
        const QString whole = QStringLiteral("<p style=\"margin:0; white-space:pre\">%1</p>");
        const QString empty =
            QStringLiteral("<p style=\"-qt-paragraph-type:empty; margin:0\"><br /></p>");
        QTest::newRow("plain lines, spaces and markup kept")
            << "a  <b>\r\rc" << true << wrapped.arg("a  &lt;b&gt;") + empty + wrapped.arg("c");
        QTest::newRow("address line that fits") << kHelp << true << whole.arg(kHelp);
        QTest::newRow("address line too long")
            << kHelp << false
            << wrapped.arg("Questions? Please contact Team Kestrune at") + whole.arg(kAddress);
        QTest::newRow("mail address")
            << "Please email screenshot of this message to support@kestrune.example" << true
            << whole.arg("Please email screenshot of this message to support@kestrune.example");
        QTest::newRow("path is no address")
            << "Could not create PCX on /home/a b/x.pdf" << true
            << wrapped.arg("Could not create PCX on /home/a b/x.pdf");
    }

    void richTextKeepsTheTextAndItsAddresses() {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        QFETCH(QString, html);
        // The lambda ignores the line it is asked about and answers the row's fits value every
        // time.
        QCOMPARE(boxRichText(text, [&](const QString&) { return fits; }), html);
    }

    // The Help box as it shows: its address on one line, its text selectable, and what is
    // copied from it is exactly the text.
    void helpBoxShowsTheAddressWhole() {
        QWidget owner;
        const auto box = WindowDialogs::makeBox(&owner, kHelp, QStringLiteral("Rastrelle"),
                                                platform::BoxIcon::None, platform::BoxButtons::Ok);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        QVERIFY(label->textInteractionFlags() & Qt::TextSelectableByMouse);
        ShownText shown(label);
        QCOMPARE(shown.document.toPlainText(), kHelp);
        QCOMPARE(shown.linesOf(kAddress), 1);
        // Keeping the address on one line must not make the box wider than the screen's available
        // area.
        QVERIFY(box->width() <= box->screen()->availableGeometry().width());
    }

    // An error box with a long first line still wraps that line and keeps the mail
    // address whole.
    void longErrorTextWraps() {
        QWidget owner;
        // Sixty words make a first line long enough that it must wrap at any usual box width.
        const QString description = QStringLiteral("word ").repeated(60).trimmed();
        const QString text =
            description + QStringLiteral("\r\nin Rastrelle2021/08/31.Form1.Form_Load "
                                         "at line 186\r\rPlease email screenshot "
                                         "of this message to support@kestrune.example");
        const auto box =
            WindowDialogs::makeBox(&owner, text, QStringLiteral("Application Error"),
                                   platform::BoxIcon::Warning, platform::BoxButtons::Ok);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        ShownText shown(box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")));
        // "\r\n" and "\r\r" split the text into the description, the second line, an empty block
        // and the mail line.
        QCOMPARE(shown.document.blockCount(), 4); // the empty line stays
        QVERIFY(shown.linesOf(description) > 1);
        QCOMPARE(shown.linesOf(QStringLiteral("support@kestrune.example")), 1);
        QVERIFY(box->width() <= box->screen()->availableGeometry().width());
    }
};

QTEST_MAIN(TestWindowDialogs)
#include "tst_window_dialogs.moc"
