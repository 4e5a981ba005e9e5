// How long the event loop goes without running during a whole conversion run, for each
// method: the window would neither answer nor repaint for that long. Runs the real run,
// renderers and converter on one document and prints, per method, the run's time and the
// longest gap between two ticks of a 5 ms timer.
//
//   run_stall_bench DOCUMENT.pdf [PAGES]   (PAGES: how many pages GflAx renders, default 40)
#include "ConversionRun.h"
#include "Environment.h"
#include "EventPump.h"
#include "RasteriserFor.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

namespace {

// Fixed answers for the run: output always goes to the folder in output, at resolution 144, with
// first-page-only off, and only the method and the pages text change between passes.
class Choices : public RunChoices {
public:
    RenderMethod chosen = kDefaultRenderMethod;
    QString output;
    QString pages;
    bool saveToFolderSelected() const override { return true; }
    bool saveBesideSourceSelected() const override { return false; }
    QString outputFolderText() const override { return output; }
    std::optional<RenderMethod> method() const override { return chosen; }
    int firstPageOnlyState() const override { return 0; }
    QString resolutionText() const override { return QStringLiteral("144"); }
    QString pagesText() const override { return pages; }
};

// A single row whose text is the document, whatever row number is asked for.
class Rows : public FileRows {
public:
    QString document;
    int rowCount() const override { return 1; }
    QString rowText(int) const override { return document; }
};

// Any error box, and any message other than "Done.", counts as a problem. processEvents pumps
// pending events, and that is the only time the ticker below can fire while the run works.
class Feedback : public RunFeedback {
public:
    QStringList problems;
    double progressValue() const override { return value_; }
    void setProgressValue(double percent) override { value_ = percent; }
    QString progressText() const override { return text_; }
    void setProgressText(const QString& text) override { text_ = text; }
    void showErrorBox(const QString& text) override { problems << text; }
    platform::PointerKind pointer() const override { return platform::PointerKind::Default; }
    void setPointer(platform::PointerKind) override {}
    void showMessage(const QString& text) override {
        if (text != QLatin1String("Done."))
            problems << text;
    }
    void processEvents() override { platform::processPendingEvents(); }

private:
    double value_ = 0;
    QString text_;
};

// Counts converted pages; a pass with zero pages is reported as failed.
class PageCounter : public RunObserver {
public:
    int pages = 0;
    void pageConverted(int, const QString&) override { ++pages; }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: run_stall_bench DOCUMENT.pdf [PAGES]\n";
        return 2;
    }
    platform::setApplicationFolder(QCoreApplication::applicationDirPath());
    QTemporaryDir work;
    // TEMP points inside the temporary folder, so the run's working files go away with work when
    // it is destroyed.
    qputenv("TEMP", QFile::encodeName(work.path() + QStringLiteral("/temp")));
    QDir().mkpath(work.path() + QStringLiteral("/temp"));
    Rows rows;
    rows.document = QDir().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    QTextStream out(stdout);
    int status = 0;
    for (const RenderMethodRow& row : renderMethods()) {
        const QString& method = row.word;
        Choices choices;
        choices.chosen = row.method;
        // Without a second argument, GflAx renders 40 pages.
        choices.pages = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("40");
        choices.output = work.path() + QStringLiteral("/out-") + method;
        QDir().mkpath(choices.output);
        Feedback feedback;
        PageCounter counter;
        ConversionRun run(rows, choices, feedback, rasteriserFor, &counter);
        QElapsedTimer sinceTick;
        qint64 longest = 0;
        QTimer ticker;
        ticker.setInterval(5);
        // Each tick stores the time since the previous tick and restarts the clock. Ticks fire
        // only while events are processed, so the largest gap is the longest stall. For example,
        // ticks at 5 and 10 ms and then a 300 ms render before the next pump give 300.
        QObject::connect(&ticker, &QTimer::timeout,
                         [&] { longest = std::max(longest, sinceTick.restart()); });
        QElapsedTimer clock;
        clock.start();
        sinceTick.start();
        ticker.start();
        run.start();
        ticker.stop();
        // run.start() returns only when the run is over, so the stretch after the last tick is
        // added here; a stall at the very end would otherwise go uncounted.
        longest = std::max(longest, sinceTick.elapsed());
        out << QStringLiteral("%1 %2 pages in %3 s, longest stall %4 ms\n")
                   .arg(method, -8)
                   .arg(counter.pages)
                   .arg(clock.elapsed() / 1000.0, 0, 'f', 2)
                   .arg(longest);
        out.flush();
        // Any reported problem or no converted page sets the exit status to 1, but the remaining
        // methods still run.
        if (!feedback.problems.isEmpty() || counter.pages == 0) {
            QTextStream(stderr) << method << " failed: " << feedback.problems.join(QLatin1Char(' '))
                                << '\n';
            status = 1;
        }
    }
    return status;
}
