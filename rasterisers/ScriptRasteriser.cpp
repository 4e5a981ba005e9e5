#include "ScriptRasteriser.h"

#include "CopyFolder.h"
#include "DocumentAccess.h"
#include "ScriptPlan.h"
#include "Environment.h"
#include "ErrorTrap.h"
#include "EventPump.h"
#include "PageImageNames.h"
#include "PathUtils.h"
#include "PdfDocument.h"
#include "PrivateFolder.h"
#include "ProcessRunner.h"
#include "RenderResolution.h"
#include "RuntimeError.h"
#include "Separator.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using platform::PointerKind;

namespace {

constexpr int kPollIntervalMs = 100;
// The copy into the working folder is a plain synchronous copy, so the file is normally
// there at once; the bound only stops a failed copy from holding the program.
constexpr int kCopyAppearBoundMs = 2000;
// The script deletes current.pdf as its very last act and its process has already ended
// when we look, so the file is normally gone at once. Three seconds leave room for a slow
// (network) file system to show the deletion; a script that exited early without failing
// never deletes it, and waiting longer would only hold the program. A script that failed
// (or could not start) is not waited for at all.
constexpr int kScriptCleanupBoundMs = 3000;

const QString kWorkingPdf = QStringLiteral("current.pdf");
// The scripts' own resolution when the environment sets none.
constexpr double kScriptResolution = 144.0;
// Read by the scripts: the first and last page to render.
const QString kFirstPageVariable = QStringLiteral("RASTRELLE_FIRST_PAGE");
const QString kLastPageVariable = QStringLiteral("RASTRELLE_LAST_PAGE");
// Read by scripts that name it: the pages to render, in place of the two above.
const QString kPageListVariable = QStringLiteral("RASTRELLE_PAGE_LIST");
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

// Pages first..last of a document (last 0: to its end), or the pages of a list (rising).
struct PageRange {
    int first = 1;
    int last = 0;
    std::vector<int> list;
    int size() const { return list.empty() ? last - first + 1 : int(list.size()); }
    int page(int index) const { return list.empty() ? first + index : list[size_t(index)]; }
    // The list as a script reads it: "1-8,17-24,33", runs of pages as ranges.
    QString listText() const;
};

QString PageRange::listText() const {
    QString text;
    for (size_t i = 0; i < list.size();) {
        size_t end = i;
        while (end + 1 < list.size() && list[end + 1] == list[end] + 1)
            ++end;
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += QString::number(list[i]);
        if (end > i)
            text += QLatin1Char('-') + QString::number(list[end]);
        i = end + 1;
    }
    return text;
}

// One call of a script renderer, or one of the page ranges of a document that several
// scripts render side by side, each in a working folder of its own.
class ScriptRender {
public:
    ScriptRender(const QString& source, RasteriserContext& ctx, const ScriptMethod& method,
                 const ScriptPlan& plan)
        : source_(source), ctx_(ctx), method_(method), plan_(plan),
          trap_(platform::ErrorTrap::tagFor(QStringLiteral("PDF"), method.procedure), ctx.feedback),
          range_{std::max(1, ctx.choices.firstPage()), ctx.choices.lastPage(), {}} {}
    // The range `part` (from 1) of a document rendered in parts.
    ScriptRender(const QString& source, RasteriserContext& ctx, const ScriptMethod& method,
                 const ScriptPlan& plan, PageRange range, int part)
        : ScriptRender(source, ctx, method, plan) {
        range_ = range;
        folderName_ = method.folderName + QLatin1Char('-') + QString::number(part);
        inParts_ = true;
    }

    // Renders the whole call.
    void run();

    // The same in stages, for scripts that run side by side: prepare() (false: nothing can
    // be rendered), launch(), then poll() while any script runs (false: this one wants all
    // to end), waitForEnd(), and conclude() once every script has ended.
    bool prepare();
    void launch();
    bool poll();
    void waitForEnd(const std::function<bool()>& onPoll);
    void end();
    void conclude();

    bool isRunning() const { return script_ && script_->isRunning(); }
    // The script ended by itself and failed (ended by us, it did not).
    bool failed() const { return ended_ && exitCode_ != 0 && !endedByUs_; }
    // It wrote more page images than its range holds: it does not honour the range.
    bool ignoredRange() const { return ignoredRange_; }
    QString failureMessage() const { return failureMessage(exitCode_); }
    // Pages were handed over, and the script did not fail.
    bool rendered() const { return rendered_; }

private:
    QString work() const { return platform::joinPath(ctx_.workFolder, folderName_); }
    QString workingPdf() const { return platform::joinPath(work(), kWorkingPdf); }
    QString passwordFile() const { return platform::joinPath(work(), kPasswordFileName); }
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
    void start();

    const QString& source_;
    RasteriserContext& ctx_;
    const ScriptMethod& method_;
    const ScriptPlan& plan_;
    platform::ErrorTrap trap_;
    PageRange range_;
    QString folderName_ = method_.folderName;
    bool inParts_ = false;
    QString base_;
    int pagesTaken_ = 0;
    bool onlyFirst_ = false;
    QByteArray output_; // the start of what the script printed
    std::unique_ptr<StartedScript> script_;
    QElapsedTimer sinceLastPage_;
    int pagesSeen_ = 0;
    int exitCode_ = 0;
    bool ended_ = false;
    bool endedByUs_ = false;
    bool ignoredRange_ = false;
    bool rendered_ = false;
};

QStringList ScriptRender::pageRangeEnvironment() const {
    QStringList environment;
    const int first = range_.first;
    const int last = onlyFirst_ ? first : range_.last;
    if (first > 1)
        environment << kFirstPageVariable + QLatin1Char('=') + QString::number(first);
    if (last > 0)
        environment << kLastPageVariable + QLatin1Char('=') + QString::number(last);
    if (!range_.list.empty() && !onlyFirst_)
        environment << kPageListVariable + QLatin1Char('=') + range_.listText();
    environment << plan_.environment;
    if (plan_.password)
        environment << passwordFileVariable() + QLatin1Char('=') + kPasswordFileName;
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
    const int page = range_.page(pagesTaken_++);
    const bool first = onlyFirst_;
    trap_.step(first ? method_.firstPageFlagStep : 144, [&] { ctx_.state.pagesCreated = true; });
    // Named by its number alone: however long the document's name, the page image's name
    // stays short. The PCX file is named after the document.
    const QString target = pageImageName(page, pageImageEnding(name));
    bool moved = false;
    trap_.step(first ? method_.firstPageCopyStep : 146, [&] {
        movePage(platform::joinPath(imageFolder(), name), ctx_.state.pageFolder + target);
        moved = true;
    });
    if (plan_.render.across > 0) {
        // Rendered at the plan's own resolution: a page image that records none has it.
        ctx_.state.pageResolution = plan_.render.across;
        ctx_.state.pageResolutionDown = plan_.render.down;
        ctx_.state.pageResolutionFirm = true;
    }
    if (moved)
        ctx_.pages.pageReady(target, base_ + pageSuffix(page) + QStringLiteral(".pcx"),
                             plan_.header.across, plan_.header.down);
}

bool ScriptRender::takePages(bool scriptEnded) {
    if ((onlyFirst_ && pagesTaken_ >= 1) || ctx_.state.stopRequested)
        return false;
    const FileNameArray names =
        scriptEnded ? ListPageImages(imageFolder(), method_.imagePrefix)
                    : ListPageImagesWhileWritten(imageFolder(), method_.imagePrefix);
    // While the script runs, the last page listed may still be written.
    const int complete = int(names.size()) - (scriptEnded ? 0 : 1);
    if (inParts_ && pagesTaken_ + int(names.size()) > range_.size()) {
        // More pages than the range holds: the script renders from the document's start,
        // and its pages cannot be told apart by number.
        ignoredRange_ = true;
        return false;
    }
    // Pages already taken are gone from the folder, so the first listed is the next page.
    for (int i = 0; i < complete; ++i) {
        takePage(names.at(i));
        if (onlyFirst_)
            return false;
    }
    return true;
}

bool ScriptRender::prepare() {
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
        return false;
    }
    trap_.step(104, [&] { base_ = documentBaseName(source_); });
    ctx_.state.pageResolution = resolutionFromEnvironment(kScriptResolution);
    trap_.step(106, [&] { hourglass(); });
    trap_.step(108, [&] { DeleteFiles(workingPdf()); });
    trap_.step(110, [&] { hourglass(); });
    bool copied = false;
    trap_.step(112, [&] {
        placeWorkingCopy(source_, workingPdf());
        copied = true;
    });
    // A copy that failed is not waited for: it is looked for once.
    trap_.step(114, [&] {
        waitUntil([&] { return FileExists(workingPdf()); }, copied ? kCopyAppearBoundMs : 0);
    });

    // The first-page choice is read once, before any page is taken.
    const auto resetPages = [&] {
        trap_.step(method_.resetStep, [&] { ctx_.state.pagesCreated = false; });
    };
    if (method_.resetBeforeTest)
        resetPages();
    onlyFirst_ = trap_.test(method_.firstPageTestStep, [&] { return firstPageOnly(); });
    if (!onlyFirst_ && !method_.resetBeforeTest)
        resetPages();
    return true;
}

void ScriptRender::start() {
    int show = ShowHidden;
    const QString script = platform::joinPath(work(), method_.scriptName + scriptExtension());
    ScriptWatch watch;
    watch.environment = pageRangeEnvironment();
    watch.watchedFolder = imageFolder();
    watch.onOutput = [this](const QByteArray& bytes) {
        if (output_.size() < kKeptOutputBytes)
            output_ += bytes.left(kKeptOutputBytes - output_.size());
    };
    // The password reaches Ghostscript through a file only this user can read, in the
    // script's own working folder, never through its arguments or environment.
    if (plan_.password)
        writePasswordFile(passwordFile(), *plan_.password);
    sinceLastPage_.start();
    pagesSeen_ = pagesTaken_;
    script_ = ShellOpenAndStart(QStringLiteral("\"") + script + QStringLiteral("\""), show,
                                platform::withTrailingSeparator(work()), watch);
}

bool ScriptRender::poll() {
    if (ended_)
        return !ignoredRange_ && !failed();
    if (!isRunning()) {
        // It ended while another script was waited for: its last page is complete, and a
        // failure ends the others.
        if (script_ && script_->exitCode() != 0)
            return endedByUs_;
        takePages(true);
        return !ignoredRange_;
    }
    const bool more = takePages(false);
    endedByUs_ = endedByUs_ || !more;
    // A document that yields no new page for too long (a PostScript loop, a renderer that
    // hangs) is given up; the batch goes on with the next.
    const qint64 limitMs = qint64(ctx_.choices.noProgressTimeoutSeconds()) * 1000;
    if (pagesTaken_ != pagesSeen_) {
        pagesSeen_ = pagesTaken_;
        sinceLastPage_.restart();
    } else if (more && limitMs > 0 && sinceLastPage_.elapsed() > limitMs) {
        ctx_.state.stalled = true;
        endedByUs_ = true;
        return false;
    }
    return more;
}

void ScriptRender::waitForEnd(const std::function<bool()>& onPoll) {
    if (!ended_ && script_)
        exitCode_ = script_->wait(onPoll);
    ended_ = true;
}

void ScriptRender::end() {
    if (isRunning()) {
        endedByUs_ = true;
        script_->end();
    }
}

void ScriptRender::run() {
    if (!prepare())
        return;
    trap_.step(120, [&] {
        start();
        waitForEnd([this] { return poll(); });
    });
    conclude();
}

void ScriptRender::launch() {
    trap_.step(120, [&] { start(); });
}

void ScriptRender::conclude() {
    if (plan_.password)
        QFile::remove(passwordFile());
    trap_.step(122, [&] { hourglass(); });
    bool scriptFinished = true;
    trap_.step(124, [&] {
        // A script we ended may not have got to removing its copy: that is done below.
        if (endedByUs_)
            DeleteFiles(workingPdf());
        // A script that failed removes nothing after its end: its copy is looked for once.
        const bool failedOnItsOwn = exitCode_ != 0 && !endedByUs_;
        scriptFinished = waitUntil([&] { return !FileExists(workingPdf()); },
                                   failedOnItsOwn ? 0 : kScriptCleanupBoundMs);
    });
    if (!scriptFinished || (exitCode_ != 0 && !endedByUs_) || ctx_.state.stalled) {
        // The script did not get to its end, or failed: what it left is not trusted, and
        // the document counts as not rendered, even when some pages came through.
        ctx_.state.rendererMessage = failureMessage(exitCode_);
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
        // A range ended because another range failed may have left half a page.
        if (!ignoredRange_ && !(inParts_ && endedByUs_))
            trap_.step(130, [&] { takePages(true); });
        trap_.step(132, [&] { hourglass(); });
        rendered_ = pagesTaken_ > 0 && !ignoredRange_;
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

QString pageImageName(int page, const QString& ending) {
    return QStringLiteral("%1").arg(page, 5, 10, QLatin1Char('0')) + ending;
}

QString pageSuffix(int page) {
    return QStringLiteral("-%1").arg(page, 3, 10, QLatin1Char('0'));
}

namespace {

// True when the script reads page lists: it names the variable that gives them.
bool readsPageLists(const QString& script) {
    QFile file(script);
    constexpr qint64 kLongestScript = 1 << 20;
    return file.open(QIODevice::ReadOnly) &&
           file.read(kLongestScript).contains(kPageListVariable.toLatin1());
}

// Pages first..last dealt to `parts` renderers in turn, in blocks of `block` pages.
QList<PageRange> dealtInBlocks(int first, int last, int parts, int block) {
    QList<PageRange> shares(parts);
    for (int start = first, turn = 0; start <= last; start += block, turn = (turn + 1) % parts) {
        PageRange& share = shares[turn];
        for (int page = start; page <= std::min(last, start + block - 1); ++page)
            share.list.push_back(page);
    }
    for (PageRange& share : shares) {
        share.first = share.list.front();
        share.last = share.list.back();
    }
    return shares;
}

// Every renderer's pages spread over the whole document, so that a stretch of heavy pages
// is shared: page by page (1,3,5,... and 2,4,6,...) while the lists stay short, in blocks
// of pages (1-8,17-24,... and 9-16,25-32,...) for long documents, the blocks as small as
// keeps each list within what a renderer takes in one argument (Ghostscript refuses an
// argument of 2 KB and more, the Windows command line stops at 8 KB).
QList<PageRange> interleavedShares(int first, int last, int parts) {
    constexpr qsizetype kLongestList = 1000;
    int block = 1;
    for (;;) {
        QList<PageRange> shares = dealtInBlocks(first, last, parts, block);
        qsizetype longest = 0;
        for (const PageRange& share : shares)
            longest = std::max(longest, share.listText().size());
        if (longest <= kLongestList)
            return shares;
        // Fewer blocks shorten the list about in proportion.
        block = std::max(block + 1, int(qint64(block) * longest / kLongestList));
    }
}

// The document's pages shared out, one part per renderer; none when one renderer does it
// all: one renderer allowed, the first page only, a document of one page, or one whose
// page count cannot be read before rendering (the renderer may still repair it). A script
// that reads page lists gets every n-th page (n renderers): a stretch of heavy pages (the
// figures at a manual's end) is then shared, where halves leave one renderer with all of
// it and the other idle at the end (10% of the wall time on 40 pages with 4 figures). Any
// other script gets a contiguous range.
QString installedScript(const ScriptMethod& method) {
    return platform::joinPath(
        platform::joinPath(platform::applicationFolder(), method.folderName),
        method.scriptName + scriptExtension());
}

QList<PageRange> rangesFor(const QString& source, const RunChoices& choices,
                           const ScriptMethod& method) {
    const int renderers = choices.renderersPerDocument();
    if (renderers <= 1 || choices.firstPageOnlyState() == 1)
        return {};
    // Without its script the method fails as it always does, with one error box.
    const QString script = installedScript(method);
    if (!QFileInfo(script).isFile())
        return {};
    const int count = components::pdfPageCount(source);
    const int first = std::max(1, choices.firstPage());
    const int last = choices.lastPage() > 0 ? std::min(choices.lastPage(), count) : count;
    const int pages = last - first + 1;
    const int parts = std::min(renderers, pages);
    if (parts <= 1)
        return {};
    if (readsPageLists(script))
        return interleavedShares(first, last, parts);
    QList<PageRange> ranges;
    for (int i = 0; i < parts; ++i)
        ranges.append({first + pages * i / parts, first + pages * (i + 1) / parts - 1, {}});
    return ranges;
}

// Renders the ranges side by side, each by a script of its own, until all have ended; a
// range that fails or stalls ends the others. False when a script ignored its range.
bool renderInParts(const QString& source, RasteriserContext& ctx, const ScriptMethod& method,
                   const ScriptPlan& plan, const QList<PageRange>& ranges) {
    std::vector<std::unique_ptr<ScriptRender>> parts;
    for (int i = 0; i < ranges.size(); ++i)
        parts.push_back(
            std::make_unique<ScriptRender>(source, ctx, method, plan, ranges[i], i + 1));
    for (auto& part : parts) {
        if (!part->prepare())
            return true; // the document is not rendered, as with one script
    }
    for (auto& part : parts)
        part->launch();
    ScriptRender* stopper = nullptr;
    const auto pollAll = [&] {
        for (auto& part : parts) {
            if (stopper || part->poll())
                continue;
            stopper = part.get();
            for (auto& other : parts)
                if (other != part)
                    other->end();
        }
        return !stopper;
    };
    for (auto& part : parts)
        part->waitForEnd(pollAll);
    for (auto& part : parts)
        part->conclude();

    bool ignored = false;
    bool rendered = true;
    for (auto& part : parts) {
        ignored = ignored || part->ignoredRange();
        rendered = rendered && part->rendered();
    }
    if (ignored)
        return false;
    ctx.state.pagesCreated = rendered && !ctx.state.stalled;
    if (stopper && stopper->failed())
        ctx.state.rendererMessage = stopper->failureMessage();
    return true;
}

} // namespace

namespace {

// A document that could not be rendered leaves no working folder behind: neither its
// working copy nor the script copies of any of its renderers.
void removeWorkingFolders(const RasteriserContext& ctx, const ScriptMethod& method) {
    QDir work(ctx.workFolder);
    const QStringList folders =
        work.entryList({method.folderName, method.folderName + QStringLiteral("-*")},
                       QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& folder : folders)
        QDir(work.filePath(folder)).removeRecursively();
}

void renderDocument(const QString& source, RasteriserContext& ctx, const ScriptMethod& method,
                    const ScriptPlan& plan) {
    // The installed scripts' pages go to the converter that takes page after page; a
    // script of the user's own (one that does not name the page list) keeps a converter
    // process per page.
    const bool ownScript = !readsPageLists(installedScript(method));
    ctx.state.converterPerPage = ownScript;
    const QList<PageRange> ranges = rangesFor(source, ctx.choices, method);
    if (!ranges.isEmpty()) {
        // Asked to stop: no second rendering from the start.
        if (renderInParts(source, ctx, method, plan, ranges) || ctx.state.stopRequested)
            return;
        qInfo("%s renders pages outside the range it is given; %s is rendered by one script",
              qPrintable(method.scriptName + scriptExtension()), qPrintable(GetFileName(source)));
        const QString pageFolder = ctx.state.pageFolder;
        ctx.state = RunState();
        ctx.state.pageFolder = pageFolder;
        ctx.state.converterPerPage = ownScript;
        ctx.pages.restartDocument();
    }
    ScriptRender(source, ctx, method, plan).run();
}

// Pages that need different settings (their box, size or resolution) are rendered group
// after group, each group by the scripts with its own settings and page list.
void renderGroups(const QString& source, RasteriserContext& ctx, const ScriptMethod& method,
                  const std::vector<ScriptPlan>& plans) {
    bool created = false;
    for (const ScriptPlan& plan : plans) {
        if (ctx.state.stopRequested)
            break;
        ctx.state.pagesCreated = false;
        const std::vector<int>& pages = plan.pages;
        PageRange range{pages.front(), pages.back(), pages};
        ScriptRender render(source, ctx, method, plan, range, 0);
        render.run();
        if (!ctx.state.pagesCreated)
            return; // a group that failed fails the document
        created = true;
    }
    ctx.state.pagesCreated = created;
}

} // namespace

void renderWithScript(const QString& source, RasteriserContext& ctx, const ScriptMethod& method) {
    const DocumentAccess access = openForRendering(source, ctx);
    if (access.refused)
        return;
    if (!access.pages.empty())
        ctx.pages.pagesExpected(ctx.choices.firstPageOnlyState() == 1 ? 1
                                                                       : int(access.pages.size()));
    const std::vector<ScriptPlan> plans = scriptPlans(access, ctx.choices.outputChoices());
    if (plans.size() > 1) {
        ctx.state.converterPerPage = !readsPageLists(installedScript(method));
        renderGroups(source, ctx, method, plans);
    } else {
        renderDocument(source, ctx, method, plans.front());
    }
    if (!ctx.state.pagesCreated)
        removeWorkingFolders(ctx, method);
}
