#pragma once

#include <QObject>
#include <QQueue>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "WaitAnimation.h"

class ProgressDisplay;

namespace platform {
class StartedProcess;
}

// One page on its way from image to PCX file.
struct PageJob {
    int page = 0;      // 1-based position in its document
    QString imageName; // the page image's name in imageFolder
    QString imageFolder;
    QString pcxPath; // where the PCX file goes
    int dpi = 0;     // the page's resolution, when its image records none; 0: unknown
    int dpiDown = 0; // the same down, where it differs from dpi; 0: as dpi
    // What the PCX header says in place of the image's own resolution (a page rendered to
    // a size); 0: the image's.
    int headerDpi = 0;
    int headerDpiDown = 0;
    bool dpiFirm = false; // dpi wins over a resolution the options name
    // Converted by a converter process of its own, as every page once was; otherwise by
    // the converter that takes one page after the other for the conveyor's life.
    bool ownProcess = false;
};

struct PageResult {
    PageJob job;
    int exitCode = 0;     // the converter's; negative when it could not be started
    QString message;      // the first line the converter printed on standard error
    bool exiting = false; // reported on the way out of the program: report, nothing more
};

// Converts page images one at a time, in the order they are added, while the caller goes
// on (the renderer renders the next page meanwhile). Never more than one page is converted
// at a time. One converter process takes the pages one after the other ("-batch"), so that
// a page costs no process start (several milliseconds of system time on a virtual
// machine); a page that asks for it gets a process of its own. A converter that ends
// unexpectedly fails its page only, and the next page starts a new one.
// While a page is converted the bar is animated as a long wait for a program animates it.
class PageConveyor : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(const PageResult&)>;
    using Arguments = std::function<QStringList(const PageJob&)>;

    PageConveyor(QString converterPath, Arguments arguments, Done onDone);
    ~PageConveyor() override;

    // The bar to animate during conversions, with the number of files of the run.
    void setProgress(ProgressDisplay* bar, int fileCount);

    void add(PageJob job);
    // Pages added and not yet done, the one being converted included.
    int pending() const { return int(queue_.size()) + (busy() ? 1 : 0); }
    // Lets events run until at most `count` pages are pending.
    void waitUntilAtMost(int count);

    // For an exit that will not unwind: lets the page being converted finish (for a
    // moment at most) and reports it, so that no PCX file is written without being
    // reported; starts no further page.
    static void finishAllForExit();

signals:
    void pageFinished();

private:
    bool busy() const { return process_ || inBatch_; }
    void startNext();
    // Starts the current page; false when its converter could not be started.
    bool startOwnProcess();
    bool startInBatch();
    bool startBatchProcess();
    void animate(platform::StartedProcess& process);
    void finished();
    void batchAnswered();
    // Reports the current page from the first answer line that came; false when none did.
    bool takeBatchAnswer();
    void batchEnded();
    void report(PageResult result);

    QString converterPath_;
    Arguments arguments_;
    Done onDone_;
    ProgressDisplay* bar_ = nullptr;
    int fileCount_ = 1;
    QQueue<PageJob> queue_;
    std::unique_ptr<platform::StartedProcess> process_; // of the current page alone
    std::unique_ptr<platform::StartedProcess> batch_;   // takes page after page
    bool inBatch_ = false;                              // the current page is batch_'s
    QByteArray batchAnswers_;                           // the start of an answer line
    PageJob current_;
    std::optional<WaitAnimation> animation_; // of the page being converted
    bool exiting_ = false;
};
