#pragma once

// Choices made in the main window's controls as a user makes them, written as
// "Control=value" steps: "Combo_Kind=16 colours", "Spin_Threshold=40", "Check_Dcx=1",
// "Option4=1", "Txt_Pages=3". For the tests that link the window.
#include "Form1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>
#include <QTest>

namespace testsupport {

// Picks an item, types a resolution or a text, sets a number, ticks a box ("1") or clears
// it ("0"), selects an option. The GflAx Option's boxes are typed in with the GflAx method
// chosen, as they must be.
inline void choose(Form1& form, const QString& control, const QString& value) {
    QWidget* widget = form.findChild<QWidget*>(control);
    QVERIFY2(widget, qPrintable(control));
    if (widget->parentWidget() == form.Frame2)
        form.Option4->click();
    if (auto* box = qobject_cast<QComboBox*>(widget)) {
        if (box->isEditable()) {
            box->lineEdit()->selectAll();
            QTest::keyClicks(box->lineEdit(), value);
        } else {
            const int index = box->findText(value);
            QVERIFY2(index >= 0, qPrintable(value));
            box->setCurrentIndex(index);
        }
    } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
        spin->setValue(value.toInt());
    } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
        check->setChecked(value == QLatin1String("1"));
    } else if (auto* option = qobject_cast<QRadioButton*>(widget)) {
        option->click();
    } else if (auto* text = qobject_cast<QLineEdit*>(widget)) {
        text->setText(value);
    }
}

// What a control shows, in the terms choose() takes.
inline QString shownIn(const Form1& form, const QString& control) {
    const QWidget* widget = form.findChild<QWidget*>(control);
    if (auto* box = qobject_cast<const QComboBox*>(widget))
        return box->currentText();
    if (auto* spin = qobject_cast<const QSpinBox*>(widget))
        return QString::number(spin->value());
    if (auto* check = qobject_cast<const QCheckBox*>(widget))
        return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return QString();
}

// The steps in order.
inline void chooseAll(Form1& form, const QStringList& steps) {
    for (const QString& step : steps)
        choose(form, step.section(QLatin1Char('='), 0, 0), step.section(QLatin1Char('='), 1));
}

} // namespace testsupport
