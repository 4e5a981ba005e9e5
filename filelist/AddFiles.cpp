/*
 * Fills the file list in three ways: from the multi-select open dialog, from a drop, and from a
 * folder tree filtered by an extension the user types. The dialog and folder commands run each
 * step through trap.step with its own number. Both the drop and the folder command bracket the
 * appending with beginScan and endScan, so the list reports a scan meanwhile. The extension and
 * folder the user gives are stored as settings and offered as the defaults next time.
 */
#include "AddFiles.h"

#include "ApplicationTitle.h"
#include "Dialogs.h"
#include "DroppedPaths.h"
#include "ErrorTrap.h"
#include "FileListView.h"
#include "FolderScan.h"
#include "PathUtils.h"
#include "RunInterfaces.h"
#include "Separator.h"
#include "SettingNames.h"
#include "SettingsStore.h"

using platform::ErrorTrap;
using platform::PointerKind;

QStringList rowsFromDialogChoice(const QStringList& chosen) {
    // Several paths are rebuilt as the folder without its trailing separator, a separator and the
    // name, then passed through CollapseBackslashes.
    if (chosen.size() == 1)
        return chosen;
    QStringList rows;
    for (const QString& path : chosen) {
        const QString folder = platform::withoutTrailingSeparator(GetFolderPath(path));
        rows << CollapseBackslashes(folder + platform::separator() + GetFileName(path));
    }
    return rows;
}

void AddFilesByDialog(FileListView& list, platform::Dialogs& dialogs,
                      platform::ErrorBoxSink& errors) {
    ErrorTrap trap(ErrorTrap::tagFor(QStringLiteral("Form1"), QStringLiteral("PushButton1_Click")),
                   errors);
    platform::OpenFilesResult result;
    trap.step(100, [&] {
        result =
            dialogs.openFiles(QStringLiteral("Add File(s) - Hold Ctrl to select multiple files"),
                              QStringLiteral("PDF Files (*.pdf)"));
    });
    // When the dialog's buffer was too small, nothing is added and the user is pointed to the Add
    // All button instead.
    if (result.bufferTooSmall) {
        dialogs.messageBox(QStringLiteral("You've selected too many files to add.\r\rPlease try "
                                          "adding via the \"Add All\" button."),
                           platform::applicationTitle(), platform::BoxIcon::None,
                           platform::BoxButtons::Ok);
        return;
    }
    // A cancelled dialog returns no paths and adds nothing.
    if (result.paths.isEmpty())
        return;
    trap.step(102, [&] { list.appendRows(rowsFromDialogChoice(result.paths)); });
}

void AddDroppedPaths(FileListView& list, const QStringList& paths, platform::ErrorBoxSink& errors) {
    // isScanning() is true while the expanded rows are appended.
    list.beginScan();
    list.appendRows(ExpandDroppedPaths(paths, errors));
    list.endScan();
}

void AddAllInFolder(FileListView& list, platform::Dialogs& dialogs, RunFeedback& window) {
    ErrorTrap trap(ErrorTrap::tagFor(QStringLiteral("Form1"), QStringLiteral("PushButton4_Click")),
                   window);
    QString extension;
    trap.step(100, [&] {
        extension = dialogs.inputBox(
            QStringLiteral("Enter file extension to load:\r\r(* for all files, txt for all txt "
                           "files, doc for all doc files, etc.)"),
            platform::applicationTitle(),
            platform::ReadSetting(setting::Extension, QStringLiteral("pdf")));
    });
    // An empty answer ends the command before anything is saved or scanned.
    if (extension.isEmpty())
        return;
    trap.step(102, [&] { platform::WriteSetting(setting::Extension, extension); });
    QString folder;
    trap.step(104, [&] {
        folder = BrowseForFolder(dialogs, QStringLiteral("Please select folder:"),
                                 platform::ReadSetting(setting::LastFolder, QString()));
    });
    if (folder.isEmpty())
        return;
    trap.step(106, [&] { platform::WriteSetting(setting::LastFolder, folder); });
    // A run that is waiting keeps its hourglass when the scan is over.
    const PointerKind before = window.pointer();
    trap.step(108, [&] { window.setPointer(PointerKind::Hourglass); });
    // The folder goes in with a trailing separator, and the list is passed on so the scan can add
    // the tree's subfolders before files are collected from all of them.
    QStringList folders{folder + platform::separator()};
    list.beginScan();
    trap.step(110, [&] { GetSubDirectories2016(folders, true, window); });
    trap.step(112, [&] {
        // The typed extension becomes the pattern: "pdf" gives "*.pdf", and "*" gives "*.*".
        list.appendRows(CollectFilesOfFolders(folders, QStringLiteral("*.") + extension));
    });
    list.endScan();
    trap.step(114, [&] {
        // Only an earlier hourglass is restored; any other earlier pointer becomes the default
        // one.
        window.setPointer(before == PointerKind::Hourglass ? before : PointerKind::Default);
    });
}
