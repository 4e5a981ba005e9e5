#pragma once

#include <QString>

// The run's own texts, exactly as users see them in its boxes and bar.
namespace runtexts {

inline QString noFilesAdded() {
    return QStringLiteral("No files added.");
}
inline QString folderDoesNotExist() {
    return QStringLiteral("Folder does not exist. Please select another folder.");
}
inline QString done() {
    return QStringLiteral("Done.");
}
// The box of a run stopped on request: "Stopped: 3 of 7 files converted, 212 pages."
inline QString stopped(int filesConverted, int filesListed, int pages) {
    return QStringLiteral("Stopped: %1 of %2 %3 converted, %4 %5.")
        .arg(filesConverted)
        .arg(filesListed)
        .arg(filesListed == 1 ? QStringLiteral("file") : QStringLiteral("files"))
        .arg(pages)
        .arg(pages == 1 ? QStringLiteral("page") : QStringLiteral("pages"));
}
inline QString idleBar() {
    return QStringLiteral("Progress Bar");
}
inline QString processingPrefix() {
    return QStringLiteral("Processing: ");
}
inline QString processing(const QString& fileName) {
    return processingPrefix() + fileName;
}
// The same while a document's pages are converted: "Processing: manual.pdf (page 212 of
// 1483)"; "(page 212)" while the page count is not known.
inline QString processingPage(const QString& fileName, int page, int pages) {
    return processing(fileName) +
           (pages > 0 ? QStringLiteral(" (page %1 of %2)").arg(page).arg(pages)
                      : QStringLiteral(" (page %1)").arg(page));
}
inline QString couldNotCreatePcxPrefix() {
    return QStringLiteral("Could not create PCX on ");
}
inline QString couldNotCreatePcx(const QString& source) {
    return couldNotCreatePcxPrefix() + source;
}
// The same, with why in brackets when there is a known cause (such as a name that cannot
// be opened).
inline QString couldNotCreatePcx(const QString& source, const QString& why) {
    return why.isEmpty()
               ? couldNotCreatePcx(source)
               : couldNotCreatePcx(source) + QStringLiteral(" (") + why + QLatin1Char(')');
}

} // namespace runtexts
