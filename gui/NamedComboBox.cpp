/*
 * Gives every NamedComboBox a screen reader interface that reports the combo box role, the box's
 * accessible name, and its current text as the value. The interface factory is installed with Qt's
 * accessibility system on the first construction only. The factory answers for this exact class
 * and returns nothing for any other, so Qt's own interfaces serve every other widget.
 */
#include "NamedComboBox.h"

#include <QAccessibleWidget>

namespace {

class NamedComboBoxAccessible : public QAccessibleWidget {
public:
    explicit NamedComboBoxAccessible(QComboBox* box)
        : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        // Only the value is replaced. The name and all other texts come from the widget's
        // accessible properties.
        if (kind == QAccessible::Value)
            return static_cast<const QComboBox*>(widget())->currentText();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* namedComboBoxFactory(const QString& className, QObject* object) {
    // The match is on the exact class name, so a class derived from NamedComboBox gets no
    // interface from this factory.
    if (className != QLatin1String(NamedComboBox::staticMetaObject.className()))
        return nullptr;
    return new NamedComboBoxAccessible(static_cast<NamedComboBox*>(object));
}

} // namespace

NamedComboBox::NamedComboBox(QWidget* parent) : QComboBox(parent) {
    // The function-local static is initialized once per process, so later boxes do not install the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(namedComboBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// The meta-object code, compiled with this file rather than on its own.
#include "moc_NamedComboBox.cpp"
