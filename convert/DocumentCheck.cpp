#include "DocumentCheck.h"

#include "FileByName.h"

#include <QFile>

namespace {

constexpr qint64 kHeaderWindow = 1024;         // "%PDF-" may follow a little junk
constexpr qint64 kTrailerWindow = 1024 * 1024; // the encryption entry sits near the end

} // namespace

FileOutcome diagnoseUnrenderedDocument(const QString& source) {
    if (!platform::fileFacts(source).isFile)
        return FileOutcome::NotFound;
    QFile file;
    if (!platform::openForReading(file, source))
        return FileOutcome::NotFound;
    if (!file.read(kHeaderWindow).contains("%PDF-"))
        return FileOutcome::NotPdfOrDamaged;
    // The trailer (or the cross-reference stream's dictionary, which is never compressed)
    // names the encryption dictionary of an encrypted document.
    const qint64 size = file.size();
    file.seek(size > kTrailerWindow ? size - kTrailerWindow : 0);
    const QByteArray tail = file.read(kTrailerWindow);
    if (tail.contains("/Encrypt"))
        return FileOutcome::PasswordRequired;
    if (!tail.contains("%%EOF"))
        return FileOutcome::NotPdfOrDamaged;
    return FileOutcome::RendererFailed;
}
