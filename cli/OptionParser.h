#pragma once

#include "OptionTable.h"

#include <QStringList>

#include <vector>

class QCommandLineParser;

// The option table as QCommandLineParser takes it: every row becomes an option, hidden rows
// hidden from its help text.
void addOptionRows(QCommandLineParser& parser, const std::vector<OptionRow>& rows);

// The arguments as the parser is to read them: an option whose value may be left out and
// is given without one ("--trim", "-t") gets an empty value attached ("--trim="), so that
// the next argument is not taken for it. Nothing after "--" changes.
QStringList withOptionalValuesAttached(const QStringList& arguments,
                                       const std::vector<OptionRow>& rows);

// The parser's lines for the options, from "Options:" on, an optional value shown as
// "--trim[=DOTS]".
QString optionLines(const QCommandLineParser& parser, const std::vector<OptionRow>& rows);
