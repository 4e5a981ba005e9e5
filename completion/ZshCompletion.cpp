#include "CompletionScripts.h"

using namespace Qt::StringLiterals;

namespace {

// Text in single quotes, as zsh reads it back unchanged.
QString zshQuoted(const QString& text) {
    QString inner = text;
    inner.replace(u"'"_s, u"'\\''"_s);
    return u'\'' + inner + u'\'';
}

// Text inside an _arguments description ("[...]") or a message.
QString described(const QString& text) {
    QString inner = text;
    for (const QString& special : {u"\\"_s, u"["_s, u"]"_s, u":"_s})
        inner.replace(special, u'\\' + special);
    return inner;
}

// A word inside an action's parentheses: "(gs bw acrobat gflax)".
QString actionWord(const QString& word) {
    QString inner = word;
    for (const QString& special : {u"\\"_s, u" "_s, u"("_s, u")"_s, u":"_s})
        inner.replace(special, u'\\' + special);
    return inner;
}

// ":DIR:_files -/" after the option's description: what its value is called and how it is
// completed.
QString valueSpec(const OptionRow& row) {
    QString action = u" "_s; // nothing to offer: the value is the user's to type
    switch (row.value) {
    case OptionValue::Word: {
        QStringList words;
        for (const QString& word : row.words())
            words << actionWord(word);
        action = u'(' + words.join(u' ') + u')';
        break;
    }
    case OptionValue::File:
        action = u"_files"_s;
        break;
    case OptionValue::Folder:
        action = u"_files -/"_s;
        break;
    case OptionValue::Number:
    case OptionValue::Text:
    case OptionValue::None:
        break;
    }
    return u':' + described(row.shownValueName()) + u':' + action;
}

// One argument of _arguments for a row: its names (each excluding the others), the
// description, and what its value is.
QString optionSpec(const OptionRow& row) {
    const QStringList names = offeredNames(row);
    const QString description = u'[' + described(row.help) + u']';
    const QString value = row.takesValue() ? valueSpec(row) : QString();
    // "-m+": the value attached or next; "--method=": "=VALUE" or next; "=-": attached only.
    QStringList forms;
    for (const QString& name : names) {
        QString form = name;
        if (row.takesValue() && row.presence == ValuePresence::Optional)
            form += u"=-"_s;
        else if (row.takesValue())
            form += name.size() == 2 ? u"+"_s : u"="_s;
        forms << zshQuoted(form + description + value);
    }
    if (forms.size() == 1)
        return forms.constFirst();
    return zshQuoted(u'(' + names.join(u' ') + u')') + u'{' + forms.join(u',') + u'}';
}

} // namespace

QString zshCompletion(const QString& program, const std::vector<OptionRow>& rows) {
    QString specs;
    for (const OptionRow& row : rows)
        if (!row.isHidden())
            specs += u"  "_s + optionSpec(row) + u" \\\n"_s;
    QString script = uR"zsh(#compdef @PROGRAM@
# zsh completion for @PROGRAM@, made from the program's option table when it is built.

# The documents: PDF files, any letter case, and folders to search.
_arguments -s -S : \
@SPECS@  '*:PDF file or folder:_files -g "*.(#i)pdf(-.)"'
)zsh"_s;
    script.replace(u"@SPECS@"_s, specs);
    script.replace(u"@PROGRAM@"_s, program);
    return script;
}
