#include "StartupArguments.h"

#include <QDir>
#include <QFileInfo>

QStringList pathsFromArguments(const QStringList& arguments) {
    QStringList paths;
    for (const QString& argument : arguments) {
        if (!argument.isEmpty())
            paths << QDir::toNativeSeparators(QFileInfo(argument).absoluteFilePath());
    }
    return paths;
}
