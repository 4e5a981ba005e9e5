/*
 * Parses the command line for a windowless conversion into a CommandLineOptions value, or into the
 * first error found. parseCommandLine builds a Parser over the argument list. Parser::run first
 * looks for --help and --version anywhere before "--"; only when neither is there does it walk the
 * list once in parse, which fills the options as it goes and stops at the first bad argument. The
 * checks between options run after that walk, so the order in which options are given does not
 * matter to them. usageText and versionText give the texts that runCommandLine prints.
 */
#include "CommandLineOptions.h"

#include <optional>

namespace {

// Names match exactly and case-sensitively: "GS" or "Gs" gives nullopt, which parse reports as an
// unknown method.
std::optional<RenderMethod> methodNamed(const QString& name) {
    if (name == QLatin1String("gs"))
        return RenderMethod::Ghostscript;
    if (name == QLatin1String("bw"))
        return RenderMethod::BlackWhite;
    if (name == QLatin1String("acrobat"))
        return RenderMethod::Acrobat;
    if (name == QLatin1String("gflax"))
        return RenderMethod::Gflax;
    return std::nullopt;
}

// "12" passes; "0", "-3", "abc" and anything too large for an int fail. "+5" parses as 5 but is
// refused by the explicit '+' test.
bool isPositiveNumber(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value > 0 && !text.startsWith(QLatin1Char('+'));
}

// Walks the arguments once, keeping the first error.
class Parser {
public:
    // Keeps a reference, not a copy: the list must outlive the Parser, as it does in
    // parseCommandLine, where the Parser is a temporary used at once.
    explicit Parser(const QStringList& arguments) : args_(arguments) {}

    // --help is tested before --version, so a line with both prints the usage. When either is
    // found, parse never runs, so no other argument can give an error.
    ParsedCommandLine run() {
        ParsedCommandLine result;
        if (wants(QStringLiteral("--help")))
            result.options.help = true;
        else if (wants(QStringLiteral("--version")))
            result.options.version = true;
        else
            result.error = parse(result.options);
        return result;
    }

private:
    // Stops at the first "--": in "--convert -- --help", the "--help" is a path and does not ask
    // for help.
    bool wants(const QString& flag) const {
        for (const QString& arg : args_) {
            if (arg == QLatin1String("--"))
                return false;
            if (arg == flag)
                return true;
        }
        return false;
    }

    // The value of an option: after "=" in the same argument, or the next argument. A
    // following option is not taken as a value.
    std::optional<QString> valueOf(const QString& arg, int& i) const {
        // The first '=' splits, so "--out=a=b" gives "a=b". "--out=" gives an empty value, which
        // parse refuses as missing.
        const int equals = arg.indexOf(QLatin1Char('='));
        if (equals >= 0)
            return arg.mid(equals + 1);
        // An argument beginning with a single '-', such as "-x", is taken as the value. Advancing
        // i makes the main loop skip the argument that was consumed.
        if (i + 1 < args_.size() && !args_[i + 1].startsWith(QLatin1String("--")))
            return args_[++i];
        return std::nullopt;
    }

    // Returns the first error text, or an empty string when all is valid. Later options overwrite
    // earlier ones, so "--method bw --method gs" ends with gs.
    QString parse(CommandLineOptions& o) {
        bool convert = false;
        bool beside = false;
        bool gflaxValues = false;
        bool optionsEnded = false;
        for (int i = 0; i < args_.size(); ++i) {
            const QString& arg = args_[i];
            // After "--", and for a bare "-" or any argument without a leading '-', the argument
            // is a path.
            if (optionsEnded || !arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-")) {
                o.paths << arg;
                continue;
            }
            // The option's name is the part before any '=', so "--pages=3" is looked up as
            // "--pages".
            const QString name = arg.section(QLatin1Char('='), 0, 0);
            const bool takesValue =
                name == QLatin1String("--method") || name == QLatin1String("--out") ||
                name == QLatin1String("--pages") || name == QLatin1String("--resolution") ||
                name == QLatin1String("--ext");
            // Flags such as "--quiet=1" or "--convert=yes" are refused here, before the flag
            // itself is checked.
            if (!takesValue && name != arg)
                return QStringLiteral("option %1 takes no value").arg(name);
            if (arg == QLatin1String("--")) {
                optionsEnded = true;
            } else if (arg == QLatin1String("--convert")) {
                convert = true;
            } else if (arg == QLatin1String("--beside")) {
                beside = true;
            } else if (arg == QLatin1String("--first-page")) {
                o.firstPageOnly = true;
            } else if (arg == QLatin1String("--quiet")) {
                o.quiet = true;
            } else if (takesValue) {
                const std::optional<QString> value = valueOf(arg, i);
                // Covers a missing value ("--out" at the end, or followed by "--beside") as well
                // as an empty one ("--out=").
                if (!value || value->isEmpty())
                    return QStringLiteral("option %1 needs a value").arg(name);
                if (name == QLatin1String("--method")) {
                    const auto method = methodNamed(*value);
                    if (!method)
                        return QStringLiteral("unknown method \"%1\" (gs, bw, acrobat or gflax)")
                            .arg(*value);
                    o.method = *method;
                } else if (name == QLatin1String("--out")) {
                    o.outputFolder = *value;
                } else if (name == QLatin1String("--ext")) {
                    // ".pdf" is taken as "pdf".
                    o.extension = value->startsWith(QLatin1Char('.')) ? value->mid(1) : *value;
                    // Only one leading dot is removed: "..pdf" becomes ".pdf". "--ext=." leaves
                    // nothing and is refused.
                    if (o.extension.isEmpty())
                        return QStringLiteral("option --ext needs a value");
                } else {
                    if (!isPositiveNumber(*value))
                        return QStringLiteral("option %1 needs a whole number above 0").arg(name);
                    (name == QLatin1String("--pages") ? o.pages : o.resolution) = *value;
                    // Set even when the value equals the default, so "--pages 1 --method gs" is
                    // refused by the check after the loop.
                    gflaxValues = true;
                }
            } else {
                return QStringLiteral("unknown option %1").arg(arg);
            }
        }
        // These checks run in this order once the walk is over; the first that fails is the one
        // reported. So "--pages 2 --method gflax" passes, since the method is known by then.
        if (!convert)
            return QStringLiteral("--convert is missing");
        if (beside && !o.outputFolder.isEmpty())
            return QStringLiteral("--out and --beside cannot go together");
        if (gflaxValues && o.method != RenderMethod::Gflax)
            return QStringLiteral("--pages and --resolution apply to --method gflax only");
        // The Acrobat method always renders every page.
        if (o.firstPageOnly && o.method == RenderMethod::Acrobat)
            return QStringLiteral("--first-page cannot go with --method acrobat");
        // Tested last: an empty path list with no other fault gives this error.
        if (o.paths.isEmpty())
            return QStringLiteral("no files or folders given");
        return QString();
    }

    const QStringList& args_;
};

} // namespace

// Delegates to a temporary Parser over the caller's list.
ParsedCommandLine parseCommandLine(const QStringList& arguments) {
    return Parser(arguments).run();
}

QString versionText() {
    // RASTRELLE_VERSION is a string macro that the build must define, or this line does not
    // compile.
    return QStringLiteral("rastrelle ") + QStringLiteral(RASTRELLE_VERSION);
}

// runCommandLine trims this text before printing, so the trailing newline does not add a blank
// line.
QString usageText() {
    return QStringLiteral(
        "Usage: rastrelle --convert [options] FILE_OR_FOLDER...\n"
        "       rastrelle [FILE_OR_FOLDER...]   (opens the window with them in the list)\n"
        "\n"
        "Converts PDF files to PCX without a window: every page becomes one PCX file named\n"
        "after the document and the page number. Folders are taken with every file of their\n"
        "subfolders, as a drop onto the list takes them.\n"
        "\n"
        "Options:\n"
        "  --method gs|bw|acrobat|gflax  the renderer (default gs)\n"
        "  --out DIR                     write the PCX files into DIR\n"
        "  --beside                      write them beside each source file (the default)\n"
        "  --first-page                  convert the first page only (not with acrobat)\n"
        "  --pages N                     gflax: the number of pages (default 1)\n"
        "  --resolution R                gflax: the resolution in dpi (default 144)\n"
        "  --ext EXT                     take only the files ending in .EXT from folders\n"
        "  --quiet                       no progress lines\n"
        "  --help                        show this text\n"
        "  --version                     show the version\n"
        "\n"
        "The PCX files written are listed on standard output, one path a line; progress and\n"
        "messages go to standard error. Exit status: 0 when every page of every file became a\n"
        "PCX file, 1 when a file failed, 2 for wrong arguments.\n");
}
