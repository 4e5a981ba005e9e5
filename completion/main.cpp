// Writes the shell completions of the program's command line into a folder: "rastrelle"
// for bash, "_rastrelle" for zsh, "rastrelle.fish" for fish.
#include "CompletionScripts.h"
#include "Separator.h"

#include <QSaveFile>

#include <cstdio>

namespace {

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves any earlier script untouched. The error names the path.
bool writeFile(const QString& path, const QString& text) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit())
        return true;
    std::fprintf(stderr, "make_completions: %s: %s\n", qPrintable(path),
                 qPrintable(file.errorString()));
    return false;
}

} // namespace

// Exits with 2 on wrong usage and 1 when a file could not be written. The && chain stops at the
// first failure, so the scripts after it are not written.
int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_completions FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString program = QStringLiteral("rastrelle");
    const auto& rows = optionTable();
    const bool written =
        writeFile(platform::joinPath(folder, program), bashCompletion(program, rows)) &&
        writeFile(platform::joinPath(folder, QLatin1Char('_') + program),
                  zshCompletion(program, rows)) &&
        writeFile(platform::joinPath(folder, program + QStringLiteral(".fish")),
                  fishCompletion(program, rows));
    return written ? 0 : 1;
}
