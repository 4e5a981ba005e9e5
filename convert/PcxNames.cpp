#include "PcxNames.h"

#include "PathUtils.h"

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

QString PcxNames::choose(const QString& usualPath, bool* renamed) {
    QString path = candidate(usualPath, level_);
    // Level 1 gives the usual name back when the name has no second dot: then on to 2.
    while (writtenBy_.value(path, document_) != document_)
        path = candidate(usualPath, ++level_);
    writtenBy_.insert(path, document_);
    if (renamed)
        *renamed = path != usualPath;
    return path;
}
