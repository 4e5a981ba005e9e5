#pragma once

#include <QStringList>

class FileListView;
class RunFeedback;
namespace platform {
class Dialogs;
class ErrorBoxSink;
} // namespace platform

// "Add PDF File(s)": the multi-select open dialog; the chosen paths are appended in the
// dialog's order.
void AddFilesByDialog(FileListView& list, platform::Dialogs& dialogs,
                      platform::ErrorBoxSink& errors);

// Rows for the paths the open dialog returned: one choice unchanged, several as
// folder + separator + name, collapsed.
QStringList rowsFromDialogChoice(const QStringList& chosen);

// A drop of files and folders: files are appended as dropped, folders with every file of
// their tree, breadth first.
void AddDroppedPaths(FileListView& list, const QStringList& paths, platform::ErrorBoxSink& errors);

// "Add All PDF File(s) In Folder": asks for an extension and a folder and adds every
// matching file of the folder's tree.
void AddAllInFolder(FileListView& list, platform::Dialogs& dialogs, RunFeedback& window);
