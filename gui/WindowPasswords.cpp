/*
 * Asks the user for a document's password through a box and returns it as UTF-8 bytes, or nothing
 * when the answer is empty.
 */
#include "WindowPasswords.h"

#include "ApplicationTitle.h"
#include "PathUtils.h"

std::optional<QByteArray> WindowPasswords::passwordFor(const QString& source) {
    QString typed = dialogs_.passwordBox(
        QStringLiteral("%1 is protected by a password.\rPassword (Cancel skips the document):")
            .arg(GetFileName(source)),
        platform::applicationTitle());
    if (typed.isEmpty())
        return std::nullopt;
    QByteArray password = typed.toUtf8();
    // Zeroes the typed characters once their UTF-8 copy is made.
    typed.fill(QChar(0));
    return password;
}
