#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// What an option's value is: the shells' completions offer what fits.
enum class OptionValue {
    None,   // a flag, no value
    Word,   // one of the row's words
    File,   // a file
    Folder, // a folder
    Number, // a number
    Text,   // anything
};

// Whether --help, the manual page and the completions show an option.
enum class OptionListing { Listed, Hidden };

// Whether an option that takes a value must have it. An optional value is attached with
// "=" ("--trim" or "--trim=2"); the next argument is never taken for it.
enum class ValuePresence { Required, Optional };

// One option of the command line. Everything that knows the options reads these rows: the
// parser, --help and the manual page made from it, the shell completions. A new option is
// one more row (and what it does, in readOptions()):
//     OptionRow({"b", "box"}, "The page box to render.").withWords(boxWords)
struct OptionRow {
    // Its names without dashes, as --help lists them: single letters are the short forms
    // ("-m"), words the long ones ("--method"); the first word is the option's own name.
    QStringList names;
    QString help;
    OptionValue value = OptionValue::None;
    // What --help calls the value ("DIR"); for a word option without one, its words
    // ("gs|bw|acrobat|gflax").
    QString valueName;
    // The words an OptionValue::Word option takes, in the order they are offered.
    std::function<QStringList()> words;
    OptionListing listing = OptionListing::Listed;
    ValuePresence presence = ValuePresence::Required;

    explicit OptionRow(QStringList names, QString help = QString());
    // The option takes a value of that kind, called valueName in --help.
    OptionRow withValue(OptionValue kind, const QString& valueName) const;
    // The option takes one of the words the function gives.
    OptionRow withWords(std::function<QStringList()> words, const QString& valueName = {}) const;
    OptionRow hiddenFromHelp() const;
    OptionRow valueOptional() const;

    QString name() const;           // the first long name: "method"
    QString shownValueName() const; // "DIR", or the words joined with "|"; empty for a flag
    bool takesValue() const { return value != OptionValue::None; }
    bool isHidden() const { return listing == OptionListing::Hidden; }
};

// Every option, in the order --help lists them.
const std::vector<OptionRow>& optionTable();

// The row with that name (without dashes, any of its names), or none.
const OptionRow* optionRowNamed(const QString& name);

// The method table's command-line words, in its order: "gs", "bw", "acrobat", "gflax".
QStringList methodWords();
