#include "ScriptRasteriser.h"

#include "CopyFolder.h"
#include "Environment.h"
#include "ErrorTrap.h"
#include "EventPump.h"
#include "PathUtils.h"
#include "PrivateFolder.h"
#include "ProcessRunner.h"
#include "RuntimeError.h"
#include "Separator.h"
#include "WorkingFolderLock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <functional>
#include <optional>

using platform::PointerKind;

namespace {

constexpr int kPollIntervalMs = 100;
// The copy into the working folder is a plain synchronous copy, so the file is normally
// there at once; the bound only stops a failed copy from holding the program.
constexpr int kCopyAppearBoundMs = 2000;
// The script deletes current.pdf as its very last act and its process has already ended
// when we look, so the file is normally gone at once. Three seconds leave room for a slow
// (network) file system to show the deletion; a script that failed to start, crashed or
// exited early never deletes it, and waiting longer would only hold the program.
constexpr int kScriptCleanupBoundMs = 3000;

const QString kWorkingPdf = QStringLiteral("current.pdf");

// Polls until done() holds, letting window events run between polls; false when the
// bound ran out first.
bool waitUntil(const std::function<bool()>& done, int boundMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= boundMs)
            return false;
        platform::waitKeepingWindowResponsive(kPollIntervalMs);
    }
    return true;
}

void placeWorkingCopy(const QString& source, const QString& workingPdf) {
    CopyFileReplacing(source, workingPdf);
    // The script deletes the copy when done, also when the original was read-only.
    QFile::setPermissions(workingPdf, QFile::permissions(workingPdf) | QFileDevice::ReadOwner |
                                          QFileDevice::WriteOwner);
}

void removeFolder(const QString& folder) {
    if (!QDir().rmdir(folder))
        throw platform::RuntimeError(
            platform::ErrPathFileAccess,
            platform::RuntimeError::standardDescription(platform::ErrPathFileAccess) +
                QStringLiteral(": cannot remove the folder ") + folder);
}

} // namespace

QString scriptExtension() {
#ifdef Q_OS_WIN
    return QStringLiteral(".bat");
#else
    return QStringLiteral(".sh");
#endif
}

QString pageSuffix(int page) {
    return QStringLiteral("-%1").arg(page, 3, 10, QLatin1Char('0'));
}

QString documentBaseName(const QString& source) {
    const QString name = GetFileName(source);
    const int dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

void renderWithScript(const QString& source, RasteriserContext& ctx, const ScriptMethod& method) {
    platform::ErrorTrap trap(platform::ErrorTrap::tagFor(QStringLiteral("PDF"), method.procedure),
                             ctx.feedback);
    // TEMP is read afresh at every use, as every other part of the program does.
    const auto work = [&] { return platform::joinPath(platform::tempFolder(), method.folderName); };
    const auto workingPdf = [&] { return platform::joinPath(work(), kWorkingPdf); };
    const auto imageFolder = [&] {
        return method.imageSubfolder.isEmpty() ? work()
                                               : platform::joinPath(work(), method.imageSubfolder);
    };
    const auto outputFile = [&](const QString& base, int page) {
        return ctx.state.outputFolder + base + pageSuffix(page) + QStringLiteral(".jpg");
    };
    const auto hourglass = [&] { ctx.feedback.setPointer(PointerKind::Hourglass); };

    std::optional<WorkingFolderLock> lock;
    trap.step(100, [&] { lock.emplace(lockFilePathFor(work())); });
    bool workingFolderPrivate = false;
    trap.step(102, [&] {
        EnsurePrivateFolder(work());
        workingFolderPrivate = true;
        CopyFolder(platform::joinPath(platform::applicationFolder(), method.folderName), work());
    });
    if (!workingFolderPrivate) {
        // Neither the document nor anything else goes near a folder others can change.
        ctx.state.pagesCreated = false;
        ctx.feedback.setPointer(PointerKind::Default);
        return;
    }
    QString base;
    trap.step(104, [&] { base = documentBaseName(source); });
    trap.step(106, hourglass);
    trap.step(108, [&] { DeleteFiles(workingPdf()); });
    trap.step(110, hourglass);
    trap.step(112, [&] { placeWorkingCopy(source, workingPdf()); });
    trap.step(114,
              [&] { waitUntil([&] { return FileExists(workingPdf()); }, kCopyAppearBoundMs); });
    trap.step(120, [&] {
        int show = ShowHidden;
        const QString script = platform::joinPath(work(), method.scriptName + scriptExtension());
        ShellOpenAndWait(QStringLiteral("\"") + script + QStringLiteral("\""), show,
                         platform::withTrailingSeparator(work()));
    });
    trap.step(122, hourglass);
    bool scriptFinished = true;
    trap.step(124, [&] {
        scriptFinished =
            waitUntil([&] { return !FileExists(workingPdf()); }, kScriptCleanupBoundMs);
    });
    if (!scriptFinished) {
        // The script did not get to its end: whatever images it left are not trusted.
        trap.step(128, [&] {
            ctx.state.pagesCreated = false;
            DeleteFiles(workingPdf());
            if (FileExists(workingPdf()))
                throw platform::RuntimeError(
                    platform::ErrPathFileAccess,
                    platform::RuntimeError::standardDescription(platform::ErrPathFileAccess) +
                        QStringLiteral(": cannot remove ") + workingPdf());
        });
    } else {
        FileNameArray names;
        trap.step(130, [&] { names = ListFiles(imageFolder(), method.imagePattern); });
        trap.step(132, hourglass);
        trap.step(134, [&] { ctx.state.pagesCreated = false; });
        if (trap.test(136, [&] { return ctx.choices.firstPageOnlyState() == 1; })) {
            trap.step(method.firstPageCopyStep, [&] {
                if (names.isEmpty())
                    return;
                ctx.state.pagesCreated = true;
                CopyFileReplacing(platform::joinPath(imageFolder(), names.first()),
                                  outputFile(base, 1));
            });
        } else {
            for (int page = 1; page <= names.size(); ++page) {
                trap.step(144, [&] { ctx.state.pagesCreated = true; });
                trap.step(146, [&] {
                    CopyFileReplacing(platform::joinPath(imageFolder(), names.at(page - 1)),
                                      outputFile(base, page));
                });
            }
        }
    }
    trap.step(150, hourglass);
    FileNameArray leftovers;
    trap.step(152, [&] { leftovers = ListFiles(imageFolder(), method.imagePattern); });
    for (const QString& name : leftovers)
        trap.step(156, [&] { DeleteFiles(platform::joinPath(imageFolder(), name)); });
    int lastStep = 160;
    if (!method.imageSubfolder.isEmpty()) {
        trap.step(160, [&] { removeFolder(imageFolder()); });
        lastStep = 162;
    }
    trap.step(lastStep, [&] { ctx.feedback.setPointer(PointerKind::Default); });
}
