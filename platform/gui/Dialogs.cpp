/*
 * QtDialogs answers every Dialogs call with Qt's standard dialogs, each parented to owner_.
 * Prompts and texts pass through displayText first, so "\r" line breaks show as real breaks.
 * Cancelled input and folder dialogs come back as empty text. Chosen paths get native separators
 * and then go through withOriginalBytes. DialogsErrorSink shows a trapped error as a warning box
 * with only an Ok button, and BrowseForFolder just forwards to the given Dialogs.
 */
#include "Dialogs.h"

#include "FileByName.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

namespace platform {

QString QtDialogs::displayText(const QString& text) {
    QString shown = text;
    // "\r\n" must go before lone "\r": the other order would turn "a\r\nb" into "a\n\nb", adding a
    // blank line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

BoxAnswer QtDialogs::messageBox(const QString& text, const QString& title, BoxIcon icon,
                                BoxButtons buttons) {
    QMessageBox box(owner_);
    box.setWindowTitle(title);
    box.setText(displayText(text));
    // BoxIcon::None, and any value other than Warning or Question, shows no icon.
    box.setIcon(icon == BoxIcon::Warning    ? QMessageBox::Warning
                : icon == BoxIcon::Question ? QMessageBox::Question
                                            : QMessageBox::NoIcon);
    if (buttons == BoxButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Only a Yes result maps to Yes, so closing the box any other way, such as with Escape,
        // answers No.
        return box.exec() == QMessageBox::Yes ? BoxAnswer::Yes : BoxAnswer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    // The box's own result is ignored: an Ok box always answers Ok.
    box.exec();
    return BoxAnswer::Ok;
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title,
                            const QString& defaultText) {
    bool ok = false;
    const QString answer = QInputDialog::getText(owner_, title, displayText(prompt),
                                                 QLineEdit::Normal, defaultText, &ok);
    // A cancel and an entered empty text both come back empty, so callers cannot tell them apart.
    return ok ? answer : QString();
}

QString QtDialogs::passwordBox(const QString& prompt, const QString& title) {
    bool ok = false;
    const QString answer = QInputDialog::getText(owner_, title, displayText(prompt),
                                                 QLineEdit::Password, QString(), &ok);
    return ok ? answer : QString();
}

QString QtDialogs::browseForFolder(const QString& prompt, const QString& startFolder) {
    // A start folder that does not exist, or names a file, is dropped so the dialog opens at its
    // own default.
    const QString start = QFileInfo(startFolder).isDir() ? startFolder : QString();
    const QString chosen = QFileDialog::getExistingDirectory(owner_, prompt, start);
    // A cancel gives empty text here, which is returned as it is instead of being converted.
    return chosen.isEmpty() ? QString() : withOriginalBytes(QDir::toNativeSeparators(chosen));
}

OpenFilesResult QtDialogs::openFiles(const QString& title, const QString& filter) {
    OpenFilesResult result;
    // bufferTooSmall is never set here, and paths stays empty on cancel.
    const QStringList chosen = QFileDialog::getOpenFileNames(owner_, title, QString(), filter);
    for (const QString& path : chosen)
        result.paths << withOriginalBytes(QDir::toNativeSeparators(path));
    return result;
}

void DialogsErrorSink::showErrorBox(const QString& text) {
    dialogs_.messageBox(text, QStringLiteral("Application Error"), BoxIcon::Warning,
                        BoxButtons::Ok);
}

} // namespace platform

QString BrowseForFolder(platform::Dialogs& dialogs, const QString& prompt,
                        const QString& startFolder) {
    return dialogs.browseForFolder(prompt, startFolder);
}
