/*
 * Works out what a launch would use, applying the show-state rules to a file text without starting
 * anything.
 */
#include "LaunchPlan.h"

namespace {

// One pair is stripped only when both ends are quotes; a lone '"' stays.
QString withoutSurroundingQuotes(const QString& text) {
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}

} // namespace

LaunchPlan planLaunch(const QString& fileText, int showState, const QString& parameters,
                      const QString& workingFolder, const QString& operation) {
    const QString file = withoutSurroundingQuotes(fileText);
    if (file.toUpper().contains(QStringLiteral(".EXE")))
        showState = ShowHidden;
    // Checked after the ".EXE" rule and overriding it: "tool.exe" with no parameters and no folder
    // gets ShowNormal.
    const bool givenDetails = !parameters.isEmpty() || !workingFolder.isEmpty();
    return LaunchPlan{file, givenDetails ? showState : int(ShowNormal), workingFolder, operation,
                      parameters};
}

LaunchPlan planOpen(const QString& fileText, int showState, const QString& workingFolder) {
    return planLaunch(fileText, showState, QString(), workingFolder, QStringLiteral("open"));
}

bool isScriptFile(const QString& file) {
#ifdef Q_OS_WIN
    // Case matters only off Windows: "RUN.SH" is not a script there.
    return file.endsWith(QStringLiteral(".bat"), Qt::CaseInsensitive);
#else
    return file.endsWith(QStringLiteral(".sh"));
#endif
}
