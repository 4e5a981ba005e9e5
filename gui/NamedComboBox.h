#pragma once

#include <QComboBox>

// A combo box that screen readers announce by its accessible name, with its text as the
// value; on Linux a plain combo box is announced by its text alone ("144").
class NamedComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit NamedComboBox(QWidget* parent = nullptr);
};
