/*
 * Collects the paths from the arguments that the window's list should take up, as absolute paths
 * with native separators.
 */
#include "StartupArguments.h"

#include <QDir>
#include <QFileInfo>

QStringList pathsFromArguments(const QStringList& arguments) {
    QStringList paths;
    bool optionsEnded = false;
    for (const QString& argument : arguments) {
        // Only the first "--" ends the options: in "-- -- a", the second "--" is kept as a path.
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // Options the toolkit did not take are no files.
        if (argument.isEmpty() || (!optionsEnded && argument.startsWith(QLatin1Char('-'))))
            continue;
        paths << QDir::toNativeSeparators(QFileInfo(argument).absoluteFilePath());
    }
    return paths;
}
