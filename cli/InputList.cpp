/*
 * Turns the run's paths into an ordered list of documents, each paired with the folder its files
 * go to when that is its own. Each path either stands for the standard-input file ("-") or is
 * expanded into files. When --keep-tree applies, treeFolder gives each file of a named folder its
 * own output subfolder. Listed files come last, with no folder of their own. A second pass then
 * keeps only the first appearance of each file, together with the folder chosen for it there.
 */
#include "InputList.h"

#include "DroppedPaths.h"
#include "FileByName.h"
#include "PathUtils.h"
#include "Separator.h"

#include <QSet>

namespace {

QStringList expandOne(const CommandLineOptions& options, const QString& path,
                      platform::ErrorBoxSink& errors) {
    return options.extension == QLatin1String("*")
               ? ExpandDroppedPaths({path}, errors)
               : ExpandPathsWithExtension({path}, options.extension, errors);
}

// The folder under --out that keeps the file's place below `top`, a folder named.
QString treeFolder(const QString& outputFolder, const QString& top, const QString& file) {
    // The trailing separator stops a top of "in/a" from matching files under "in/ab". For the
    // rest, the part of the file's folder after the prefix is appended to the output folder.
    const QString prefix = CollapseBackslashes(platform::withTrailingSeparator(top));
    const QString folder = GetFolderPath(file);
    // An empty result means the run's own output folder, so files directly in `top` land in --out
    // itself.
    if (!folder.startsWith(prefix) || folder.size() == prefix.size())
        return QString(); // right in the folder named: --out itself
    return platform::withTrailingSeparator(outputFolder) + folder.mid(prefix.size());
}

} // namespace

InputFiles collectInputs(const CommandLineOptions& options, const QStringList& listed,
                         const QString& standardInputFile, const QString& standardInputFolder,
                         platform::ErrorBoxSink& errors) {
    InputFiles expanded;
    for (const QString& path : options.paths) {
        if (path == QLatin1String("-")) {
            expanded.add(standardInputFile, standardInputFolder);
            continue;
        }
        // Only an existing folder keeps its tree. A file named directly gets an empty folder even
        // with --keep-tree.
        const bool tree = options.keepTree && FolderExists(path);
        for (const QString& file : expandOne(options, path, errors))
            expanded.add(file, tree ? treeFolder(options.outputFolder, path, file) : QString());
    }
    for (const QString& file : listed)
        expanded.add(file);

    InputFiles inputs;
    QSet<QString> seen;
    seen.reserve(expanded.files.size());
    // An index is used, not a range loop, because files and ownFolders are parallel lists and must
    // be read at the same position.
    for (qsizetype i = 0; i < expanded.files.size(); ++i) {
        const QString& file = expanded.files[i];
        const QString real = platform::canonicalPath(file);
        // When canonicalPath gives nothing, the path as written is the key. Two differently
        // written paths to the same file then stay distinct.
        const QString key = real.isEmpty() ? file : real;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        inputs.add(file, expanded.ownFolders[i]);
    }
    return inputs;
}
