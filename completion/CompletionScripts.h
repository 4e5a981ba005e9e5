#pragma once

#include "OptionTable.h"

#include <QString>

#include <vector>

// Shell completions of the program's command line, made from its option table: the options
// that --help lists, the words of those that take one of a list, files or folders for those
// that take a file or a folder, and for the documents, PDF files (any letter case) and
// folders. Each is a whole script, as the shell's completion folder holds it.

// For bash, with bash-completion's helpers: /usr/share/bash-completion/completions/NAME.
QString bashCompletion(const QString& program, const std::vector<OptionRow>& rows);
// For zsh: _NAME in a folder of $fpath (/usr/share/zsh/vendor-completions).
QString zshCompletion(const QString& program, const std::vector<OptionRow>& rows);
// For fish: /usr/share/fish/vendor_completions.d/NAME.fish.
QString fishCompletion(const QString& program, const std::vector<OptionRow>& rows);

// The names a shell offers for an option, with their dashes: "-m", "--method". "-?" is
// left out: a shell would take it for a pattern, and -h says the same.
QStringList offeredNames(const OptionRow& row);
