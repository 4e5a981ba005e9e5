/*
 * Builds the window's message boxes as rich text, with each line as its own paragraph and web or
 * mail addresses kept unbroken. makeBox sets the title, icon, buttons and selectable text.
 * messageBox runs the box modally and maps the button pressed to a BoxAnswer.
 */
#include "WindowDialogs.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>

using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;

namespace {

// A web address (scheme "://" and the rest up to a space) or a mail address.
const QRegularExpression& addressPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(\S+://\S+|[^\s@]+@[^\s@]+\.[^\s@]+)"));
    // Only the first address on a line is found, and boxRichText uses only that one.
    return pattern;
}

// Every line is HTML-escaped, so angle brackets or ampersands in a message show as typed; whole
// picks a block that never wraps.
QString paragraph(const QString& text, bool whole) {
    // An empty line needs saying so, or rich text drops it.
    if (text.isEmpty())
        return QStringLiteral("<p style=\"-qt-paragraph-type:empty; margin:0\"><br /></p>");
    // A block that never breaks is how rich text keeps a line together; "pre-wrap" keeps
    // repeated spaces as they are.
    return QStringLiteral("<p style=\"margin:0; white-space:%1\">%2</p>")
        .arg(whole ? QStringLiteral("pre") : QStringLiteral("pre-wrap"), text.toHtmlEscaped());
}

// The widest line a box can have on the owner's screen, less room for its margins and icon.
int widestLine(const QWidget* owner) {
    const QScreen* screen = owner ? owner->screen() : nullptr;
    // Without an owner or its screen, the width is a fixed 480 pixels.
    if (!screen)
        return 480;
    const int screenWidth = screen->availableGeometry().width();
    // A screen up to 1024 wide gives its whole width; a wider one gives 480 less, at most 1000. So
    // 1920 gives 1000 and 900 after the margin, and 1280 gives 800 and 700.
    const int boxWidth = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
    return boxWidth - 100;
}

} // namespace

QString boxRichText(const QString& text, const std::function<bool(const QString&)>& fitsOnOneLine) {
    QString html;
    for (const QString& line : platform::QtDialogs::displayText(text).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch address = addressPattern().match(line);
        // A line without an address wraps freely. A line with one stays whole when fitsOnOneLine
        // says it fits. Otherwise it splits before the address, the spaces before it are dropped,
        // and only the text from the address on stays unbroken.
        if (!address.hasMatch()) {
            html += paragraph(line, false);
        } else if (fitsOnOneLine(line)) {
            html += paragraph(line, true);
        } else {
            QString before = line.left(address.capturedStart());
            while (before.endsWith(QLatin1Char(' ')))
                before.chop(1);
            if (!before.isEmpty())
                html += paragraph(before, false);
            html += paragraph(line.mid(address.capturedStart()), true);
        }
    }
    return html;
}

std::unique_ptr<QMessageBox> WindowDialogs::makeBox(QWidget* owner, const QString& text,
                                                    const QString& title, BoxIcon icon,
                                                    BoxButtons buttons) {
    auto box = std::make_unique<QMessageBox>(owner);
    box->setWindowTitle(title);
    box->setIcon(icon == BoxIcon::Warning    ? QMessageBox::Warning
                 : icon == BoxIcon::Question ? QMessageBox::Question
                                             : QMessageBox::NoIcon);
    box->setStandardButtons(buttons == BoxButtons::YesNo ? QMessageBox::Yes | QMessageBox::No
                                                         : QMessageBox::Ok);
    const QFontMetrics metrics(box->font());
    const int widest = widestLine(owner);
    box->setTextFormat(Qt::RichText);
    box->setText(boxRichText(
        text, [&](const QString& line) { return metrics.horizontalAdvance(line) <= widest; }));
    box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return box;
}

BoxAnswer WindowDialogs::messageBox(const QString& text, const QString& title, BoxIcon icon,
                                    BoxButtons buttons) {
    const std::unique_ptr<QMessageBox> box = makeBox(owner_, text, title, icon, buttons);
    const int answer = box->exec();
    // For Yes/No, anything but Yes, such as closing the box, counts as No; an Ok box always
    // answers Ok.
    if (buttons == BoxButtons::YesNo)
        return answer == QMessageBox::Yes ? BoxAnswer::Yes : BoxAnswer::No;
    return BoxAnswer::Ok;
}
