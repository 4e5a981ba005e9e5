/*
 * Turns command-line arguments into absolute, cleaned paths in native form, treating "-" arguments
 * as options until a "--" argument.
 */
#include "StartupArguments.h"

#include <QDir>

QString absoluteNativePath(const QString& path) {
    return QDir::toNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
}

QStringList pathsFromArguments(const QStringList& arguments) {
    QStringList paths;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        // After "--" even names starting with "-" count as paths. For example "a.pdf -x -- -b.pdf"
        // yields a.pdf and -b.pdf, each made absolute from the current folder.
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // Options the toolkit did not take are no files.
        if (argument.isEmpty() || (!optionsEnded && argument.startsWith(QLatin1Char('-'))))
            continue;
        paths << absoluteNativePath(argument);
    }
    return paths;
}
