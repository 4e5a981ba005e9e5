#include "CompletionScripts.h"

using namespace Qt::StringLiterals;

namespace {

// Text in single quotes, as fish reads it back unchanged.
QString fishQuoted(const QString& text) {
    QString inner = text;
    inner.replace(u"\\"_s, u"\\\\"_s);
    inner.replace(u"'"_s, u"\\'"_s);
    return u'\'' + inner + u'\'';
}

// The arguments of "complete" that say what the option's value is.
QString valueArguments(const OptionRow& row) {
    if (!row.takesValue() || row.presence == ValuePresence::Optional)
        return QString(); // fish completes no value that may be left out
    switch (row.value) {
    case OptionValue::Word: {
        QStringList words;
        for (const QString& word : row.words())
            words << fishQuoted(word);
        // -a's text is read as a list of arguments: each word quoted once more.
        return u" -x -a "_s + fishQuoted(words.join(u' '));
    }
    case OptionValue::File:
        return u" -r -F"_s;
    case OptionValue::Folder:
        return u" -x -a '(__fish_complete_directories (commandline -ct))'"_s;
    case OptionValue::Number:
    case OptionValue::Text:
    case OptionValue::None:
        break;
    }
    return u" -x"_s; // nothing to offer: the value is the user's to type
}

QString completeLine(const QString& program, const OptionRow& row) {
    QString line = u"complete -c "_s + program;
    for (const QString& name : row.names) {
        if (name == QLatin1String("?"))
            continue;
        line += (name.size() == 1 ? u" -s "_s : u" -l "_s) + fishQuoted(name);
    }
    return line + valueArguments(row) + u" -d "_s + fishQuoted(row.help) + u'\n';
}

} // namespace

QString fishCompletion(const QString& program, const std::vector<OptionRow>& rows) {
    QString lines;
    for (const OptionRow& row : rows)
        if (!row.isHidden())
            lines += completeLine(program, row);
    QString script =
        uR"fish(# fish completion for @PROGRAM@, made from the program's option table when it is built.

# The documents: PDF files, any letter case, and folders to search.
function __@PROGRAM@_documents --description 'PDF files and folders'
    set -l token (commandline -ct)
    for path in (complete -C "__fish_command_without_completions $token")
        if string match -qr -- '/$' $path; or string match -qri -- '\.pdf$' $path
            printf '%s\n' $path
        end
    end
end

complete -c @PROGRAM@ -f -a '(__@PROGRAM@_documents)'
@LINES@)fish"_s;
    script.replace(u"@LINES@"_s, lines);
    script.replace(u"@PROGRAM@"_s, program);
    return script;
}
