/*
 * Adds Alt mnemonics to widgets without changing their captions. Each give call records where the
 * letter sits in the caption, sets an Alt shortcut where it applies, and puts the widget under
 * this style. An application-wide event filter tracks whether Alt is held; every change repaints
 * the marked widgets. While Alt is held, drawControl passes the base style a copy of the caption
 * with "&" inserted, and styleHint turns shortcut underlining on.
 */
#include "ButtonMnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QStyleFactory>
#include <QStyleOptionButton>

namespace {
const char* const kMnemonicIndex = "mnemonicIndex";
}

ButtonMnemonics::ButtonMnemonics(QObject* parent)
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {
    setParent(parent);
    // Installed on the application, the filter sees key events whatever widget has the focus.
    qApp->installEventFilter(this);
}

void ButtonMnemonics::give(QAbstractButton* button, QChar letter) {
    // The first match is case-sensitive. For caption "Save" and letter 'a' the index is 1. The
    // assertion is checked only in debug builds.
    const qsizetype index = button->text().indexOf(letter);
    Q_ASSERT(index >= 0);
    button->setProperty(kMnemonicIndex, int(index));
    button->setShortcut(
        QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(letter.toUpper().unicode()))));
    button->setStyle(this);
    marked_ << button;
}

void ButtonMnemonics::give(QLabel* label) {
    Q_ASSERT(label->text().contains(QLatin1Char('&')) && label->buddy());
    label->setStyle(this);
    marked_ << label;
}

void ButtonMnemonics::drawControl(ControlElement element, const QStyleOption* option,
                                  QPainter* painter, const QWidget* widget) const {
    const auto* buttonOption = qstyleoption_cast<const QStyleOptionButton*>(option);
    const QVariant index = widget ? widget->property(kMnemonicIndex) : QVariant();
    if ((element == CE_PushButtonLabel || element == CE_CheckBoxLabel) && altHeld_ &&
        buttonOption && index.isValid()) {
        // The caption with its letter marked, drawn for this moment only.
        QStyleOptionButton marked(*buttonOption);
        // With index 1 the caption "Save" is drawn as "S&ave", so the base style underlines the a.
        // The widget's own text never changes.
        marked.text.insert(index.toInt(), QLatin1Char('&'));
        QProxyStyle::drawControl(element, &marked, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

int ButtonMnemonics::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                               QStyleHintReturn* returnData) const {
    if (hint == SH_UnderlineShortcut)
        return altHeld_ ? 1 : 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

bool ButtonMnemonics::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A key other than Alt shows or hides the underlines by its Alt modifier, so a missed Alt
        // release is corrected at the next key.
        if (key->key() == Qt::Key_Alt)
            showUnderlines(event->type() == QEvent::KeyPress);
        else
            showUnderlines(key->modifiers().testFlag(Qt::AltModifier));
        break;
    }
    case QEvent::ApplicationDeactivate:
    case QEvent::WindowDeactivate:
        // The Alt release may reach another window, so the underlines are hidden here.
        showUnderlines(false);
        break;
    default:
        break;
    }
    // The event always goes on to its target; the filter only watches.
    return QProxyStyle::eventFilter(watched, event);
}

void ButtonMnemonics::showUnderlines(bool shown) {
    // Key repeats would otherwise repaint every marked widget on each event.
    if (shown == altHeld_)
        return;
    altHeld_ = shown;
    for (QWidget* widget : marked_)
        widget->update();
}

// The meta-object code, compiled with this file rather than on its own.
#include "moc_ButtonMnemonics.cpp"
