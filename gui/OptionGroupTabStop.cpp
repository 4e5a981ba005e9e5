/*
 * Keeps a group of option buttons as one Tab stop by switching each button's focus policy. The
 * policies are set once on construction and again whenever any button in the group is toggled, so
 * the stop always follows the selection.
 */
#include "OptionGroupTabStop.h"

#include <QRadioButton>

#include <algorithm>

OptionGroupTabStop::OptionGroupTabStop(QList<QRadioButton*> options, QObject* parent)
    : QObject(parent), options_(std::move(options)) {
    for (QRadioButton* option : options_)
        connect(option, &QRadioButton::toggled, this, [this] { update(); });
    update();
}

void OptionGroupTabStop::update() {
    const auto selected =
        std::find_if(options_.cbegin(), options_.cend(),
                     [](const QRadioButton* option) { return option->isChecked(); });
    // An empty group gives a null stop, so every button gets ClickFocus.
    const QRadioButton* stop = selected != options_.cend() ? *selected : options_.value(0);
    for (QRadioButton* option : options_)
        option->setFocusPolicy(option == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

// The meta-object code, compiled with this file rather than on its own.
#include "moc_OptionGroupTabStop.cpp"
