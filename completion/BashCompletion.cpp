/*
 * Builds the bash completion script by filling the placeholders of a fixed template. @REQUIRED@
 * becomes case arms for options whose value follows as the next word. @OPTIONAL@ becomes arms for
 * values that are only ever attached with "=". @OPTIONS@ becomes the quoted names of the rows that
 * are not hidden. When the script runs, it offers only PDF files and folders after "--", offers
 * option names to a word that starts with a dash, and offers documents otherwise.
 */
#include "CompletionScripts.h"

using namespace Qt::StringLiterals;

namespace {

// A word in single quotes, as bash reads it back unchanged.
QString bashQuoted(const QString& word) {
    QString text = word;
    // Each quote ends the quoted text, adds an escaped quote and opens again, so "it's" becomes
    // 'it'\''s'.
    text.replace(u"'"_s, u"'\\''"_s);
    return u'\'' + text + u'\'';
}

QString quotedWords(const QStringList& words) {
    QStringList list;
    for (const QString& word : words)
        list << bashQuoted(word);
    return list.join(u' ');
}

// What the case arm for a row's value does, ending in "return".
QString valueCompletion(const OptionRow& row) {
    switch (row.value) {
    case OptionValue::Word:
        // The helper function defined in the script offers those of the row's words that begin
        // with what has been typed so far.
        return u"_@PROGRAM@_offer "_s + quotedWords(row.words()) + u"; return"_s;
    case OptionValue::File:
        return u"_filedir; return"_s;
    case OptionValue::Folder:
        return u"_filedir -d; return"_s;
    case OptionValue::Number:
    case OptionValue::Text:
    case OptionValue::None:
        break;
    }
    return u"return"_s; // nothing to offer: the value is the user's to type
}

// One case arm per option that takes a value of that presence: "-m | --method) ... ;;".
QString caseArms(const std::vector<OptionRow>& rows, ValuePresence presence,
                 const QString& indent) {
    QString arms;
    for (const OptionRow& row : rows) {
        // A row that takes a Number or Text value still gets an arm, one that only returns, so
        // bash offers no files for its value.
        if (row.isHidden() || !row.takesValue() || row.presence != presence)
            continue;
        arms +=
            indent + offeredNames(row).join(u" | "_s) + u") "_s + valueCompletion(row) + u" ;;\n"_s;
    }
    return arms;
}

} // namespace

QString bashCompletion(const QString& program, const std::vector<OptionRow>& rows) {
    QStringList options;
    for (const OptionRow& row : rows)
        if (!row.isHidden())
            options << offeredNames(row);
    QString script =
        uR"bash(# bash completion for @PROGRAM@                          -*- shell-script -*-
# Made from the program's option table when it is built.

# Offers those of the words that start with the word being completed.
_@PROGRAM@_offer() {
    local word
    for word; do
        [[ $word == "$cur"* ]] && COMPREPLY+=("$word")
    done
}

_@PROGRAM@() {
    local cur prev words cword split
    _init_completion -s || return

    # The documents: PDF files, any letter case, and folders to search.
    local documents='[pP][dD][fF]'
    local i
    for ((i = 1; i < cword; i++)); do
        if [[ ${words[i]} == -- ]]; then
            _filedir "$documents"
            return
        fi
    done

    case $prev in
@REQUIRED@    esac
    # A value that may be left out is only ever attached: --name=VALUE.
    if [[ $split == true ]]; then
        case $prev in
@OPTIONAL@        esac
        return
    fi

    if [[ $cur == -* ]]; then
        _@PROGRAM@_offer @OPTIONS@
        return
    fi
    _filedir "$documents"
} &&
    complete -F _@PROGRAM@ @PROGRAM@

# ex: filetype=sh
)bash"_s;
    script.replace(u"@REQUIRED@"_s, caseArms(rows, ValuePresence::Required, u"    "_s));
    script.replace(u"@OPTIONAL@"_s, caseArms(rows, ValuePresence::Optional, u"        "_s));
    script.replace(u"@OPTIONS@"_s, quotedWords(options));
    // Replaced last, because the case arms inserted above also contain "_@PROGRAM@_offer".
    script.replace(u"@PROGRAM@"_s, program);
    return script;
}
