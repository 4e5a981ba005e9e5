#pragma once

#include "RunEvents.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The progress of a run on standard error. On a terminal: one status line rewritten in
// place (file i of n, its page and page count when known, pages per second, time left).
// Elsewhere: one line per converted file when it ends, with its page count. At the end, a
// summary: files converted, pages converted, time, files failed.
//
// Several documents may be converted at once (--jobs): each worker reports through an
// observer of its own. Used as a RunObserver itself, it is worker 0's, and its runFinished
// gives the summary.
class ConsoleProgress : public RunObserver {
public:
    struct Output {
        bool terminal = false;
        std::function<void(const QString&)> line;   // a whole line
        std::function<void(const QString&)> status; // the status line (terminal only)
        std::function<void()> clearStatus;
    };
    using PageCounter = std::function<int(const QString& source)>; // 0 when unknown
    using Clock = std::function<qint64()>;                         // milliseconds

    // firstPage/lastPage: the range converted of each document (lastPage 0: to its end).
    ConsoleProgress(int fileCount, int firstPage, int lastPage, Output output,
                    PageCounter pageCount, Clock clock = {});
    ~ConsoleProgress() override;

    RunObserver& worker(int number);

    void fileStarted(int index, int count, const QString& source) override;
    void pageConverted(int page, const QString& pcxPath) override;
    void fileFinished(const FileReport& report) override;
    void runFinished(const RunTotals& totals) override;

    // "9 files converted (1483 pages) in 1 min 32 s, 1 file failed"
    static QString summary(const RunTotals& totals, qint64 milliseconds);
    // "0.4 s", "12.0 s", "1 min 32 s", "2 h 05 min"
    static QString duration(qint64 milliseconds);

private:
    class WorkerObserver;
    struct Document {
        QString source;
        int index = 0;    // in the order documents were started, from 1
        int expected = 0; // pages the range gives of it; 0 when unknown
        int done = 0;
    };

    void started(int worker, const QString& source);
    void page(int worker);
    void finished(int worker, const FileReport& report);
    void showStatus(bool now);
    QString statusText() const;
    int expectedPages(const QString& source) const;

    int fileCount_;
    int firstPage_;
    int lastPage_;
    Output out_;
    PageCounter pageCount_;
    Clock clock_;
    QHash<int, Document> active_; // by worker
    int shownWorker_ = 0;
    int started_ = 0;
    int filesDone_ = 0;
    int pages_ = 0;
    qint64 lastStatus_ = -1;
    std::vector<std::unique_ptr<WorkerObserver>> workers_;
};
