// The shell completions made from an option table: what each shell offers on a partial
// command line, for a table with a row of each kind (the program's own table is run through
// bash's real completion in tst_completion_bash.sh).
#include "CompletionScripts.h"
#include "Separator.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds the option table once, on the first call, and keeps it for the rest of the run. It has
// one row of each kind the generator handles: a plain flag, fixed word lists under a short and a
// long name, a file value, a folder value, a free-text value, an optional number value, a row with
// three names, and a row hidden from help.
const std::vector<OptionRow>& madeUpTable() {
    static const std::vector<OptionRow> rows{
        OptionRow({u"convert"_s}, u"Convert."_s),
        OptionRow({u"b"_s, u"box"_s}, u"The page box: crop, media or trim [default]."_s)
            .withWords([] {
                return QStringList{u"crop"_s, u"media"_s, u"trim"_s};
            }),
        OptionRow({u"device"_s}, u"A device's settings."_s).withWords([] {
            // The "it's" word carries a single quote into the generated scripts. Both the bash and
            // fish rows "a word with a quote" expect it back unchanged, so the scripts must quote
            // it rather than let the shell split on it.
            return QStringList{u"label-62mm"_s, u"fax"_s, u"it's"_s};
        }),
        OptionRow({u"password-file"_s}, u"Read the password from FILE."_s)
            .withValue(OptionValue::File, u"FILE"_s),
        OptionRow({u"o"_s, u"out"_s}, u"Into DIR."_s).withValue(OptionValue::Folder, u"DIR"_s),
        OptionRow({u"n"_s, u"name"_s}, u"Name the files after TEMPLATE."_s)
            .withValue(OptionValue::Text, u"TEMPLATE"_s),
        OptionRow({u"trim"_s}, u"Trim, leaving DOTS."_s)
            .withValue(OptionValue::Number, u"DOTS"_s)
            .valueOptional(),
        OptionRow({u"h"_s, u"?"_s, u"help"_s}, u"Help."_s),
        OptionRow({u"secret"_s}).hiddenFromHelp(),
    };
    return rows;
}

} // namespace

// Generates the bash, zsh and fish scripts from the made-up table, then checks two things. It runs
// bash and fish on partial lines to see what each offers, and it asks every shell to parse its own
// script.
class CompletionScriptsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void bashOffers_data();
    void bashOffers();
    void fishOffers_data();
    void fishOffers();
    void scriptsParse_data();
    void scriptsParse();

private:
    // Runs a shell program in the folder of sample files; its standard output.
    QString run(const QString& shell, const QStringList& arguments);

    // Holds the three generated scripts at its top and the sample files one level down in "files".
    // The shells run inside "files", which is why the bash and fish commands source "../prog.bash"
    // and "../prog.fish".
    QTemporaryDir dir_;
    QString files_; // report.pdf, SCAN.PDF, notes.txt, the folder "my docs"
};

// Runs once before all tests: it makes the sample files and writes each shell's script where run()
// and the shell commands look for it.
void CompletionScriptsTest::initTestCase() {
    QVERIFY(dir_.isValid());
    files_ = dir_.filePath(u"files"_s);
    QVERIFY(QDir().mkpath(platform::joinPath(files_, u"my docs"_s)));
    // The files are created empty, since completion looks only at names. "SCAN.PDF" sits beside
    // "report.pdf" so the "documents" rows show whether an upper-case ending is offered too;
    // "notes.txt" should appear only where any file is allowed.
    for (const QString& name : {u"report.pdf"_s, u"SCAN.PDF"_s, u"notes.txt"_s}) {
        QFile file(platform::joinPath(files_, name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const std::vector<OptionRow>& rows = madeUpTable();
    for (const auto& [name, text] : {std::pair{u"prog.bash"_s, bashCompletion(u"prog"_s, rows)},
                                     std::pair{u"_prog"_s, zshCompletion(u"prog"_s, rows)},
                                     std::pair{u"prog.fish"_s, fishCompletion(u"prog"_s, rows)}}) {
        QFile file(dir_.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }
}

// When the shell is not installed, this returns a sentence instead of running anything. The offers
// and the parse checks then fail with a readable reason instead of passing on empty output.
QString CompletionScriptsTest::run(const QString& shell, const QStringList& arguments) {
    if (QStandardPaths::findExecutable(shell).isEmpty())
        return u"(%1 is not installed: scripts/setup.sh installs it)"_s.arg(shell);
    QProcess process;
    process.setWorkingDirectory(files_);
    process.start(shell, arguments);
    process.waitForFinished(-1);
    // Standard error is appended in parentheses, so any shell complaint becomes part of the
    // compared text. scriptsParse can therefore demand an empty string and catch errors that only
    // show on standard error.
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput()) +
           (errors.isEmpty() ? QString() : u"(stderr: "_s + errors + u')');
}

void CompletionScriptsTest::bashOffers_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("offers");
    // Only the long names are offered after "--". The short forms "-b", "-o", "-n", "-h" and "-?"
    // are absent, and so is the hidden "--secret".
    QTest::newRow("options") << "prog --"
                             << QStringList{"--convert", "--box",  "--device", "--password-file",
                                            "--out",     "--name", "--trim",   "--help"};
    QTest::newRow("an option begun") << "prog --pa" << QStringList{"--password-file"};
    QTest::newRow("words, short form") << "prog -b " << QStringList{"crop", "media", "trim"};
    QTest::newRow("words begun") << "prog --box m" << QStringList{"media"};
    QTest::newRow("words after =") << "prog --box=t" << QStringList{"trim"};
    QTest::newRow("a word with a quote") << "prog --device it" << QStringList{"it's"};
    QTest::newRow("a file") << "prog --password-file n" << QStringList{"notes.txt"};
    QTest::newRow("a folder") << "prog -o " << QStringList{"my docs"};
    // A free-text value offers nothing, not even the sample files.
    QTest::newRow("free text") << "prog --name " << QStringList{};
    // After a plain flag, documents and folders are offered but "notes.txt" is not.
    QTest::newRow("documents") << "prog --convert "
                               << QStringList{"SCAN.PDF", "my docs", "report.pdf"};
    // An optional value never takes the next word: a document follows.
    QTest::newRow("after an optional value") << "prog --trim r" << QStringList{"report.pdf"};
    // Once "--" ends the options, an option-like word is no longer completed as an option, and no
    // sample file starts with "--", so the list is empty.
    QTest::newRow("after --") << "prog -- --" << QStringList{};
    // A row hidden from help is never offered, even when its beginning is typed.
    QTest::newRow("hidden") << "prog --sec" << QStringList{};
}

// $1 is the whole line and $2 the same line split at "=". The unquoted $2 builds COMP_WORDS, with
// set -f keeping words such as "-?" from globbing. A line ending in a space gets one more empty
// word, so "prog -b " completes a new word after "-b". The function's name comes from the
// "complete -F" line the script registered, and it is called with the command, current word and
// previous word.
void CompletionScriptsTest::bashOffers() {
    QFETCH(QString, line);
    // The words as bash's readline splits them ("=" breaks words), then the function the
    // script named with "complete -F", as readline calls it.
    const QString script = uR"(
source /usr/share/bash-completion/bash_completion || exit 1
source ../prog.bash
COMP_LINE=$1 COMP_POINT=${#1}
set -f
COMP_WORDS=($2) && [[ $1 == *' ' ]] && COMP_WORDS+=('')
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
function=$(complete -p prog | sed -E 's/.*-F ([^ ]+).*/\1/')
COMPREPLY=()
"$function" prog "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "${COMPREPLY[@]}"
)"_s;
    QString words = line;
    // "prog --box=t" becomes the words prog, --box, =, t. The current word is "t" and the previous
    // one is "=", so the script must look back past "=" to find --box and offer "trim".
    words.replace(u'=', u" = "_s); // as COMP_WORDBREAKS splits them
    QStringList lines =
        run(u"bash"_s, {u"-c"_s, script, u"bash"_s, line, words}).split(u'\n', Qt::SkipEmptyParts);
    // Both sides are sorted, so the order in which a shell offers candidates does not matter.
    lines.sort();
    QFETCH(QStringList, offers);
    offers.sort();
    QCOMPARE(lines, offers);
}

void CompletionScriptsTest::fishOffers_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("offers");
    QTest::newRow("an option begun") << "prog --pa" << QStringList{"--password-file"};
    QTest::newRow("words") << "prog --box " << QStringList{"crop", "media", "trim"};
    QTest::newRow("a word with a quote") << "prog --device it" << QStringList{"it's"};
    // Fish shows a folder with a trailing slash, unlike the bash row "a folder", which expects "my
    // docs".
    QTest::newRow("a folder") << "prog --out " << QStringList{"my docs/"};
    QTest::newRow("documents") << "prog " << QStringList{"SCAN.PDF", "my docs/", "report.pdf"};
}

// --no-config keeps the user's own fish setup from adding candidates. complete -C prints each
// candidate as word, tab, description, and the string replace cuts everything from the tab,
// leaving one bare word per line.
void CompletionScriptsTest::fishOffers() {
    QFETCH(QString, line);
    const QString output =
        run(u"fish"_s,
            {u"--no-config"_s, u"-c"_s,
             u"source ../prog.fish; complete -C $argv[1] | string replace -r '\\t.*' ''"_s, line});
    QStringList lines = output.split(u'\n', Qt::SkipEmptyParts);
    lines.sort();
    QFETCH(QStringList, offers);
    offers.sort();
    QCOMPARE(lines, offers);
}

void CompletionScriptsTest::scriptsParse_data() {
    QTest::addColumn<QString>("shell");
    QTest::addColumn<QString>("script");
    QTest::newRow("bash") << "bash"
                          << "prog.bash";
    QTest::newRow("zsh") << "zsh"
                         << "_prog";
    QTest::newRow("fish") << "fish"
                          << "prog.fish";
}

// Every shell is started with -n, which reads the script without running it. The output must be
// empty: a syntax error shows up through the stderr text run() appends, and a missing shell
// through its "not installed" sentence.
void CompletionScriptsTest::scriptsParse() {
    QFETCH(QString, shell);
    QFETCH(QString, script);
    QCOMPARE(run(shell, {u"-n"_s, dir_.filePath(script)}), QString());
}

QTEST_GUILESS_MAIN(CompletionScriptsTest)
#include "tst_completion_scripts.moc"
