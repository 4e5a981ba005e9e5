#include "PcxNames.h"

#include "FileSystem.h"
#include "NativeNames.h"
#include "PathUtils.h"
#include "Separator.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace {

// Another process of the run took the name.
constexpr int kOtherProcess = 0;

} // namespace

void PcxNames::beginDocument(int index, const QString& source) {
    document_ = index;
    base_ = documentBaseName(source);
    stem_ = GetFileName(source);
    if (stem_.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        stem_.chop(4);
    level_ = 0;
}

QString PcxNames::candidate(const QString& usualPath, int level) const {
    if (level == 0)
        return usualPath;
    const QString folder = GetFolderPath(usualPath);
    const QString name = GetFileName(usualPath);
    const QString prefix = level == 1 ? stem_ : stem_ + QLatin1Char('_') + QString::number(level);
    if (!base_.isEmpty() && name.startsWith(base_))
        return folder + prefix + name.mid(base_.size());
    return folder + prefix + QLatin1Char('-') + name;
}

bool PcxNames::takeShared(const QString& path) const {
    // The marker's name stands for the file's whole path, whatever its length.
    const QByteArray key = QDir::cleanPath(QDir::fromNativeSeparators(path)).toUtf8();
    const QString marker = platform::joinPath(
        sharedFolder_,
        QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex()));
    QFile file(marker);
    // Created here or nowhere: of all processes racing for a name exactly one succeeds.
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
}

bool PcxNames::take(const QString& path) {
    const auto found = writtenBy_.constFind(path);
    if (found != writtenBy_.constEnd())
        return *found == document_;
    if (!sharedFolder_.isEmpty() && !takeShared(path)) {
        writtenBy_.insert(path, kOtherProcess);
        return false;
    }
    writtenBy_.insert(path, document_);
    return true;
}

QString PcxNames::choose(const QString& usualPath, bool* renamed) {
    QString path = fitted(candidate(usualPath, level_));
    // Level 1 gives the usual name back when the name has no second dot: then on to 2.
    while (!take(path))
        path = fitted(candidate(usualPath, ++level_));
    if (renamed)
        *renamed = path != fitted(usualPath);
    return path;
}

QString PcxNames::shortenedToFit(const QString& name, qsizetype documentPart, int limit) {
    if (platform::encodeFileName(name).size() <= limit)
        return name;
    // The document's part, or else everything before the extension, is what may be cut.
    qsizetype part = documentPart;
    if (part <= 0 || part > name.size()) {
        part = name.lastIndexOf(QLatin1Char('.'));
        if (part <= 0)
            part = name.size();
    }
    const QString tail = name.mid(part);
    QString head = name.left(part);
    const qsizetype tailBytes = platform::encodeFileName(tail).size();
    while (!head.isEmpty() && platform::encodeFileName(head).size() + tailBytes > limit) {
        head.chop(1);
        if (!head.isEmpty() && head.back().isHighSurrogate())
            head.chop(1); // never half a character
    }
    return head + tail;
}

QString PcxNames::fitted(const QString& path) const {
    const QString folder = GetFolderPath(path);
    const QString name = GetFileName(path);
    const int limit = platform::longestFileName(folder.isEmpty() ? QStringLiteral(".") : folder);
    const qsizetype part = !base_.isEmpty() && name.startsWith(base_)
                               ? base_.size()
                               : (!stem_.isEmpty() && name.startsWith(stem_) ? stem_.size() : 0);
    return folder + shortenedToFit(name, part, limit);
}
