#pragma once

#include <QProxyStyle>

class QAbstractButton;
class QLabel;

// Mnemonics for push buttons and check boxes whose captions must stay exactly as they are:
// Alt and a letter of the caption press the button, and that letter is underlined while
// Alt is held (as the desktop convention has it), so the buttons look as before otherwise.
// Labels of boxes get the same treatment.
class ButtonMnemonics : public QProxyStyle {
    Q_OBJECT
public:
    // parent: the window the buttons belong to; the buttons must have been created
    // before it (it outlives them).
    explicit ButtonMnemonics(QObject* parent);

    // Alt and `letter` press `button`; the letter's first place in the caption is the one
    // underlined.
    void give(QAbstractButton* button, QChar letter);
    // A label whose caption marks its letter with "&" and that names its buddy: Alt and
    // the letter take the focus to the buddy, and the letter is underlined while Alt is
    // held, as a button's.
    void give(QLabel* label);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showUnderlines(bool shown);

    QList<QWidget*> marked_; // the buttons and labels whose letter is underlined with Alt
    bool altHeld_ = false;
};
