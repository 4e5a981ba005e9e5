/*
 * Handles "-" on the command line. Standard input is kept as a file before conversion, a check
 * decides whether -o - can send the run's single file to standard output, and that file is then
 * copied there.
 */
#include "StandardStreams.h"

#include "ConsoleFeedback.h"
#include "DocumentPages.h"
#include "FileByName.h"
#include "NativeNames.h"

#include <QFile>

#include <algorithm>
#include <cstdio>

bool saveStandardInput(const QString& path, QString* error) {
    QFile input;
    QFile output(path);
    if (!input.open(stdin, QIODevice::ReadOnly) || !output.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot read standard input into %1: %2")
                     .arg(path, output.errorString());
        return false;
    }
    // Reading 1 MiB at a time means input of any size never has to fit in memory at once.
    constexpr qint64 kChunk = 1 << 20;
    for (;;) {
        const QByteArray bytes = input.read(kChunk);
        // An empty read means either end of input or a read error; the check after the loop tells
        // the two apart.
        if (bytes.isEmpty())
            break;
        if (output.write(bytes) != bytes.size()) {
            *error = QStringLiteral("cannot keep standard input: %1").arg(output.errorString());
            return false;
        }
    }
    if (input.error() != QFileDevice::NoError) {
        *error = QStringLiteral("cannot read standard input: %1").arg(input.errorString());
        return false;
    }
    return true;
}

QString oneOutputFileProblem(const CommandLineOptions& options, const QStringList& files,
                             const QString& shownName) {
    const QString start = QStringLiteral("-o - writes one file to standard output");
    if (files.size() != 1)
        return start + QStringLiteral(", and %1 documents were given").arg(files.size());
    // With --dcx every page goes into one file, so the page count does not matter.
    if (options.output.dcx)
        return QString();
    const int count = documentPageCount(files.first());
    // When the pages cannot be counted, no problem is reported here.
    if (count <= 0)
        return QString();
    // A 10-page document with firstPage and lastPage 0 gives first 1, last 10 and 10 pages, a
    // problem; firstPage 3 with lastPage 3 gives 1 page and passes; a last page past the end is
    // cut to the count.
    const int first = std::max(1, options.firstPage);
    const int last = options.lastPage > 0 ? std::min(options.lastPage, count) : count;
    const int pages = last - first + 1;
    if (pages <= 1)
        return QString();
    return start + QStringLiteral(", and %1 makes %2 PCX files (pages %3 to %4); choose one "
                                  "page (--from N --to N, --first-page) or use --dcx")
                       .arg(shownName)
                       .arg(pages)
                       .arg(first)
                       .arg(last);
}

bool copyToStandardOutput(const QString& path) {
    QFile file;
    if (!platform::openForReading(file, path))
        return false;
    // The whole file is read into memory and written in one call.
    return writeOutputBytes(file.readAll());
}
