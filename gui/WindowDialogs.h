#pragma once

#include "Dialogs.h"

#include <QString>
#include <functional>
#include <memory>

class QMessageBox;

// The main window's boxes: the desktop's dialogs, with message texts that can be selected
// and copied, and web and mail addresses that are never split over two lines.
class WindowDialogs : public platform::QtDialogs {
public:
    explicit WindowDialogs(QWidget* owner) : QtDialogs(owner), owner_(owner) {}

    platform::BoxAnswer messageBox(const QString& text, const QString& title,
                                   platform::BoxIcon icon, platform::BoxButtons buttons) override;

    // The box messageBox() shows, built but not yet shown.
    static std::unique_ptr<QMessageBox> makeBox(QWidget* owner, const QString& text,
                                                const QString& title, platform::BoxIcon icon,
                                                platform::BoxButtons buttons);

private:
    QWidget* owner_;
};

// A box text as rich text, line for line, spaces kept. A line holding an address stays whole
// when fitsOnOneLine says it can; otherwise it breaks before the address, which then has a
// line of its own.
QString boxRichText(const QString& text, const std::function<bool(const QString&)>& fitsOnOneLine);
