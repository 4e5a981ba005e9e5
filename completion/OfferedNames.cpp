/*
 * Gives each name of a row, except "?", the dashes it is typed with: one dash for a single letter,
 * two for longer names.
 */
#include "CompletionScripts.h"

QStringList offeredNames(const OptionRow& row) {
    QStringList names;
    for (const QString& name : row.names) {
        if (name == QLatin1String("?"))
            continue;
        names << (name.size() == 1 ? QLatin1String("-") : QLatin1String("--")) + name;
    }
    return names;
}
