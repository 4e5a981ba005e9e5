#pragma once

#include "ErrorTrap.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

enum class BoxIcon { None, Warning, Question };
enum class BoxButtons { Ok, YesNo };
enum class BoxAnswer { Ok, Yes, No };

// Result of the open-file dialog: the chosen full paths, or a failure the dialog layer
// reports (such as a selection too large for its buffer).
struct OpenFilesResult {
    QStringList paths;
    bool bufferTooSmall = false;
};

// Every box and dialog the program shows goes through this interface, so tests and
// other front ends can answer them without a person.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Texts may break lines with "\r" (and "\r\n"); both show as line breaks.
    virtual BoxAnswer messageBox(const QString& text, const QString& title, BoxIcon icon,
                                 BoxButtons buttons) = 0;
    // Returns the entered text, or empty text when cancelled.
    virtual QString inputBox(const QString& prompt, const QString& title,
                             const QString& defaultText) = 0;
    // The same for a password: what is typed is not shown. Empty text when cancelled.
    virtual QString passwordBox(const QString& prompt, const QString& title) {
        return inputBox(prompt, title, QString());
    }
    // Returns the chosen folder (no trailing separator except for the root), or empty
    // text when cancelled. The start folder is preselected when it exists.
    virtual QString browseForFolder(const QString& prompt, const QString& startFolder) = 0;
    // Multi-select open dialog.
    virtual OpenFilesResult openFiles(const QString& title, const QString& filter) = 0;
};

// The real dialogs, owned by the given window.
class QtDialogs : public Dialogs {
public:
    explicit QtDialogs(QWidget* owner) : owner_(owner) {}
    void setOwner(QWidget* owner) { owner_ = owner; }

    BoxAnswer messageBox(const QString& text, const QString& title, BoxIcon icon,
                         BoxButtons buttons) override;
    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override;
    QString passwordBox(const QString& prompt, const QString& title) override;
    QString browseForFolder(const QString& prompt, const QString& startFolder) override;
    OpenFilesResult openFiles(const QString& title, const QString& filter) override;

    // "\r\n" and lone "\r" become "\n".
    static QString displayText(const QString& text);

private:
    QWidget* owner_;
};

// The sink that shows a trapped procedure's box through a Dialogs implementation.
class DialogsErrorSink : public ErrorBoxSink {
public:
    explicit DialogsErrorSink(Dialogs& dialogs) : dialogs_(dialogs) {}
    void showErrorBox(const QString& text) override;

private:
    Dialogs& dialogs_;
};

} // namespace platform

// The folder picker: the chosen folder as the dialog gives it (no trailing separator
// except for a root), or empty text when cancelled.
QString BrowseForFolder(platform::Dialogs& dialogs, const QString& prompt,
                        const QString& startFolder);
