#pragma once

#include "CommandLineOptions.h"

#include <QString>
#include <QStringList>

namespace platform {
class ErrorBoxSink;
}

// The documents of a run, in order, each with the folder its files go to when that is its
// own (--keep-tree: its place in the tree of the folder named; "-": the current folder when
// there is no --out).
struct InputFiles {
    QStringList files;
    QStringList ownFolders; // beside files; empty: the run's output folder
    void add(const QString& file, const QString& folder = QString()) {
        files << file;
        ownFolders << folder;
    }
};

// The arguments (absolute paths, or "-") expanded: files as given, folders by the --ext
// rule, then the `listed` files. "-" stands for `standardInputFile`, whose files go to
// `standardInputFolder` (empty: the run's). A file named twice (by two paths to it, or in a
// folder named too) is converted once, where it first came.
InputFiles collectInputs(const CommandLineOptions& options, const QStringList& listed,
                         const QString& standardInputFile, const QString& standardInputFolder,
                         platform::ErrorBoxSink& errors);
