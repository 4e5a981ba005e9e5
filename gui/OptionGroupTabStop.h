#pragma once

#include <QList>
#include <QObject>

class QRadioButton;

// Makes a group of option buttons one Tab stop: only the selected button takes focus by
// Tab (the first one when none is selected); the arrow keys move inside the group. Every
// button stays reachable by a click.
class OptionGroupTabStop : public QObject {
    Q_OBJECT
public:
    OptionGroupTabStop(QList<QRadioButton*> options, QObject* parent);

private:
    void update();

    QList<QRadioButton*> options_;
};
