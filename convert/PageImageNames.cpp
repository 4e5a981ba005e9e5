#include "PageImageNames.h"

#include <QRegularExpression>

const QStringList& pageImageEndings() {
    static const QStringList endings{QStringLiteral(".pcx"), QStringLiteral(".jpg"),
                                     QStringLiteral(".ppm"), QStringLiteral(".pgm"),
                                     QStringLiteral(".pbm")};
    return endings;
}

QString pageImageEnding(const QString& name) {
    for (const QString& ending : pageImageEndings()) {
        if (name.endsWith(ending, Qt::CaseInsensitive))
            return name.right(ending.size());
    }
    return QString();
}

QString pageImageStem() {
    return QStringLiteral("page");
}

QString pcxNameForPageImage(const QString& imageName, const QString& documentBase) {
    const qsizetype stem = imageName.startsWith(pageImageStem()) ? pageImageStem().size() : 0;
    const qsizetype ending = pageImageEnding(imageName).size();
    return documentBase + imageName.mid(stem, imageName.size() - stem - ending) +
           QStringLiteral(".pcx");
}

FileNameArray ListPageImages(const QString& folder, const QString& prefix) {
    // One listing, filtered here: it runs whenever the folder changes, a few times a page.
    // The listing comes in name order, without regard to case.
    FileNameArray names = ListFiles(folder, prefix + QLatin1Char('*'));
    names.removeIf([](const QString& name) { return pageImageEnding(name).isEmpty(); });
    return names;
}

FileNameArray ListPageImagesWhileWritten(const QString& folder, const QString& prefix) {
    // A folder is read in pieces, in an order of its own: a file added while it is read may
    // be left out while one added after it is listed, and the pages between would be taken
    // out of turn. Whatever was there when a first listing ended is in a second one, and
    // whatever is added later comes after the first listing's last name; so the second
    // listing, up to that name, leaves nothing out.
    const FileNameArray first = ListPageImages(folder, prefix);
    // One page or none: nothing before it can be missing that a caller would take now.
    if (first.size() <= 1)
        return first;
    FileNameArray second = ListPageImages(folder, prefix);
    const qsizetype last = second.indexOf(first.last());
    if (last < 0)
        return {}; // taken away meanwhile: nothing is sure until the next look
    second.resize(last + 1);
    return second;
}

int pageNumberInName(const QString& path) {
    static const QRegularExpression lastNumber(QStringLiteral("(\\d+)\\D*$"));
    const QRegularExpressionMatch match = lastNumber.match(GetFileName(path));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}
