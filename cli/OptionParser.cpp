#include "OptionParser.h"

#include <QCommandLineParser>

void addOptionRows(QCommandLineParser& parser, const std::vector<OptionRow>& rows) {
    for (const OptionRow& row : rows) {
        QCommandLineOption option(row.names, row.help, row.shownValueName());
        if (row.isHidden())
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

namespace {

// The row of an option whose value may be left out, named by the whole argument ("--trim",
// "-t"); none for anything else.
const OptionRow* optionalValueRow(const QString& argument, const std::vector<OptionRow>& rows) {
    if (!argument.startsWith(QLatin1Char('-')))
        return nullptr;
    const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
    for (const OptionRow& row : rows)
        if (row.presence == ValuePresence::Optional && row.names.contains(name))
            return &row;
    return nullptr;
}

} // namespace

QStringList withOptionalValuesAttached(const QStringList& arguments,
                                       const std::vector<OptionRow>& rows) {
    QStringList result;
    result.reserve(arguments.size());
    bool options = true;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--"))
            options = false;
        const OptionRow* row = options ? optionalValueRow(argument, rows) : nullptr;
        result << (row ? QLatin1String("--") + row->name() + QLatin1Char('=') : argument);
    }
    return result;
}

QString optionLines(const QCommandLineParser& parser, const std::vector<OptionRow>& rows) {
    // Qt's text starts with its own usage line and the description.
    QString text = parser.helpText();
    const qsizetype options = text.indexOf(QLatin1String("\nOptions:\n"));
    if (options >= 0)
        text = text.mid(options + 1);
    // " <DOTS>" and "[=DOTS]" are as long: the columns stay as Qt laid them out.
    for (const OptionRow& row : rows)
        if (row.presence == ValuePresence::Optional && row.takesValue())
            text.replace(QStringLiteral("--%1 <%2>").arg(row.name(), row.shownValueName()),
                         QStringLiteral("--%1[=%2]").arg(row.name(), row.shownValueName()));
    return text;
}
