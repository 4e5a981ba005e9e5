#include "ScriptRasteriser.h"

#include "CopyFolder.h"
#include "Environment.h"
#include "ErrorTrap.h"
#include "EventPump.h"
#include "PageImageNames.h"
#include "PathUtils.h"
#include "PrivateFolder.h"
#include "ProcessRunner.h"
#include "RenderResolution.h"
#include "RuntimeError.h"
#include "Separator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <functional>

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
// The scripts' own resolution when the environment sets none.
constexpr double kScriptResolution = 144.0;
// Read by the scripts: the first and last page to render.
const QString kFirstPageVariable = QStringLiteral("RASTRELLE_FIRST_PAGE");
const QString kLastPageVariable = QStringLiteral("RASTRELLE_LAST_PAGE");
// What is kept of a script's output for its failure report.
constexpr qsizetype kKeptOutputBytes = 64 * 1024;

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

// Moves a finished page out of the script's reach: a failing script removes its pages.
void movePage(const QString& from, const QString& to) {
    if (QFile::rename(from, to))
        return;
    CopyFileReplacing(from, to);
    QFile::remove(from);
}

// The first line with text in it, for a one-line report.
QString firstLineOf(const QByteArray& output) {
    for (const QByteArray& line : output.split('\n')) {
        const QString text = QString::fromLocal8Bit(line).trimmed();
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

void removeFolder(const QString& folder) {
    if (!QDir().rmdir(folder))
        throw platform::RuntimeError(
            platform::ErrPathFileAccess,
            platform::RuntimeError::standardDescription(platform::ErrPathFileAccess) +
                QStringLiteral(": cannot remove the folder ") + folder);
}

// One call of a script renderer.
class ScriptRender {
public:
    ScriptRender(const QString& source, RasteriserContext& ctx, const ScriptMethod& method)
        : source_(source), ctx_(ctx), method_(method),
          trap_(platform::ErrorTrap::tagFor(QStringLiteral("PDF"), method.procedure),
                ctx.feedback) {}

    void run();

private:
    QString work() const { return platform::joinPath(ctx_.workFolder, method_.folderName); }
    QString workingPdf() const { return platform::joinPath(work(), kWorkingPdf); }
    QString imageFolder() const {
        return method_.imageSubfolder.isEmpty()
                   ? work()
                   : platform::joinPath(work(), method_.imageSubfolder);
    }
    void hourglass() { ctx_.feedback.setPointer(PointerKind::Hourglass); }
    bool firstPageOnly() { return ctx_.choices.firstPageOnlyState() == 1; }
    // The page range for the script; pages are numbered from its first page.
    QStringList pageRangeEnvironment() const;
    QString failureMessage(int exitCode) const;
    // Hands over the complete pages; `scriptEnded` makes the last listed one complete too.
    // False once nothing more is wanted.
    bool takePages(bool scriptEnded);
    void takePage(const QString& name);

    const QString& source_;
    RasteriserContext& ctx_;
    const ScriptMethod& method_;
    platform::ErrorTrap trap_;
    QString base_;
    int pagesTaken_ = 0;
    bool onlyFirst_ = false;
    QByteArray output_; // the start of what the script printed
};

QStringList ScriptRender::pageRangeEnvironment() const {
    QStringList environment;
    const int first = std::max(1, ctx_.choices.firstPage());
    const int last = onlyFirst_ ? first : ctx_.choices.lastPage();
    if (first > 1)
        environment << kFirstPageVariable + QLatin1Char('=') + QString::number(first);
    if (last > 0)
        environment << kLastPageVariable + QLatin1Char('=') + QString::number(last);
    return environment;
}

QString ScriptRender::failureMessage(int exitCode) const {
    const QString said = firstLineOf(output_);
    if (!said.isEmpty())
        return said;
    if (exitCode < 0 && shellErrorState().isSet())
        return shellErrorState().description;
    return QStringLiteral("exit status %1").arg(exitCode);
}

void ScriptRender::takePage(const QString& name) {
    // Page numbers are the document's: a range from page 3 starts with -003.
    const int page = std::max(1, ctx_.choices.firstPage()) + pagesTaken_++;
    const bool first = onlyFirst_;
    trap_.step(first ? method_.firstPageFlagStep : 144, [&] { ctx_.state.pagesCreated = true; });
    const QString target = base_ + pageSuffix(page) + pageImageEnding(name);
    bool moved = false;
    trap_.step(first ? method_.firstPageCopyStep : 146, [&] {
        movePage(platform::joinPath(imageFolder(), name), ctx_.state.pageFolder + target);
        moved = true;
    });
    if (moved)
        ctx_.pages.pageReady(target);
}

bool ScriptRender::takePages(bool scriptEnded) {
    if (onlyFirst_ && pagesTaken_ >= 1)
        return false;
    const FileNameArray names = ListPageImages(imageFolder(), method_.imagePrefix);
    // While the script runs, the last page listed may still be written.
    const int complete = int(names.size()) - (scriptEnded ? 0 : 1);
    // Pages already taken are gone from the folder, so the first listed is the next page.
    for (int i = 0; i < complete; ++i) {
        takePage(names.at(i));
        if (onlyFirst_)
            return false;
    }
    return true;
}

void ScriptRender::run() {
    trap_.step(100, [&] { QDir().mkpath(ctx_.workFolder); });
    bool workingFolderPrivate = false;
    trap_.step(102, [&] {
        EnsurePrivateFolder(work());
        workingFolderPrivate = true;
        CopyFolder(platform::joinPath(platform::applicationFolder(), method_.folderName), work());
    });
    if (!workingFolderPrivate) {
        // Neither the document nor anything else goes near a folder others can change.
        ctx_.state.pagesCreated = false;
        ctx_.feedback.setPointer(PointerKind::Default);
        return;
    }
    trap_.step(104, [&] { base_ = documentBaseName(source_); });
    ctx_.state.pageResolution = resolutionFromEnvironment(kScriptResolution);
    trap_.step(106, [&] { hourglass(); });
    trap_.step(108, [&] { DeleteFiles(workingPdf()); });
    trap_.step(110, [&] { hourglass(); });
    trap_.step(112, [&] { placeWorkingCopy(source_, workingPdf()); });
    trap_.step(114,
               [&] { waitUntil([&] { return FileExists(workingPdf()); }, kCopyAppearBoundMs); });

    // The first-page choice is read once, before any page is taken.
    const auto resetPages = [&] {
        trap_.step(method_.resetStep, [&] { ctx_.state.pagesCreated = false; });
    };
    if (method_.resetBeforeTest)
        resetPages();
    onlyFirst_ = trap_.test(method_.firstPageTestStep, [&] { return firstPageOnly(); });
    if (!onlyFirst_ && !method_.resetBeforeTest)
        resetPages();

    int exitCode = 0;
    bool endedByUs = false;
    trap_.step(120, [&] {
        int show = ShowHidden;
        const QString script = platform::joinPath(work(), method_.scriptName + scriptExtension());
        ScriptWatch watch;
        watch.environment = pageRangeEnvironment();
        watch.watchedFolder = imageFolder();
        // A document that yields no new page for too long (a PostScript loop, a renderer
        // that hangs) is given up; the batch goes on with the next.
        const qint64 limitMs = qint64(ctx_.choices.noProgressTimeoutSeconds()) * 1000;
        QElapsedTimer sinceLastPage;
        sinceLastPage.start();
        int pagesSeen = pagesTaken_;
        watch.onOutput = [&](const QByteArray& bytes) {
            if (output_.size() < kKeptOutputBytes)
                output_ += bytes.left(kKeptOutputBytes - output_.size());
        };
        watch.onPoll = [&] {
            const bool more = takePages(false);
            endedByUs = endedByUs || !more;
            if (pagesTaken_ != pagesSeen) {
                pagesSeen = pagesTaken_;
                sinceLastPage.restart();
            } else if (more && limitMs > 0 && sinceLastPage.elapsed() > limitMs) {
                ctx_.state.stalled = true;
                endedByUs = true;
                return false;
            }
            return more;
        };
        exitCode = ShellOpenAndWatch(QStringLiteral("\"") + script + QStringLiteral("\""), show,
                                     platform::withTrailingSeparator(work()), watch);
    });
    trap_.step(122, [&] { hourglass(); });
    bool scriptFinished = true;
    trap_.step(124, [&] {
        // A script we ended may not have got to removing its copy: that is done below.
        if (endedByUs)
            DeleteFiles(workingPdf());
        scriptFinished =
            waitUntil([&] { return !FileExists(workingPdf()); }, kScriptCleanupBoundMs);
    });
    if (!scriptFinished || (exitCode != 0 && !endedByUs) || ctx_.state.stalled) {
        // The script did not get to its end, or failed: what it left is not trusted, and
        // the document counts as not rendered, even when some pages came through.
        ctx_.state.rendererMessage = failureMessage(exitCode);
        trap_.step(128, [&] {
            ctx_.state.pagesCreated = false;
            DeleteFiles(workingPdf());
            if (FileExists(workingPdf()))
                throw platform::RuntimeError(
                    platform::ErrPathFileAccess,
                    platform::RuntimeError::standardDescription(platform::ErrPathFileAccess) +
                        QStringLiteral(": cannot remove ") + workingPdf());
        });
    } else {
        trap_.step(130, [&] { takePages(true); });
        trap_.step(132, [&] { hourglass(); });
    }
    trap_.step(150, [&] { hourglass(); });
    FileNameArray leftovers;
    trap_.step(152, [&] { leftovers = ListPageImages(imageFolder(), method_.imagePrefix); });
    for (const QString& name : leftovers)
        trap_.step(156, [&] { DeleteFiles(platform::joinPath(imageFolder(), name)); });
    int lastStep = 160;
    if (!method_.imageSubfolder.isEmpty()) {
        trap_.step(160, [&] { removeFolder(imageFolder()); });
        lastStep = 162;
    }
    trap_.step(lastStep, [&] { ctx_.feedback.setPointer(PointerKind::Default); });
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

void renderWithScript(const QString& source, RasteriserContext& ctx, const ScriptMethod& method) {
    ScriptRender(source, ctx, method).run();
}
