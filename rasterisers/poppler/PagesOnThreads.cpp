/*
 * Renders a range of pages on several threads while the calling thread passes each finished file
 * to saved. Workers claim page numbers from a shared counter, queue their file, then wait on their
 * own semaphore until the caller has handed it on, so each thread has at most one page waiting.
 * The caller sleeps in an event loop that workers quit through a queued call. At the end it
 * releases every semaphore and joins all threads before rethrowing the first worker failure.
 */
#include "PagesOnThreads.h"

#include "RuntimeError.h"

#include <QEventLoop>
#include <QSemaphore>

#include <algorithm>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace components {

namespace {

struct SavedPage {
    int thread;
    QString file;
};

// What the threads and the waiting thread share.
struct Handover {
    explicit Handover(int threads) : taken(std::size_t(threads)) {}

    std::mutex mutex;
    std::atomic<int> nextPage{0}; // the next page a thread takes
    std::deque<SavedPage> ready;
    int running = 0;
    std::optional<platform::RuntimeError> failure;
    std::atomic<bool> stop{false};
    std::vector<QSemaphore> taken; // one per thread: its last page was handed on
    QEventLoop loop;

    void wake() {
        // The quit is queued to the loop's thread, so a wake posted just before exec starts still
        // ends that exec.
        QMetaObject::invokeMethod(
            &loop, [this] { loop.quit(); }, Qt::QueuedConnection);
    }
};

void renderPages(Handover& handover, int thread, int last,
                 const std::function<PageRenderer()>& makeRenderer) {
    try {
        // Made on the worker thread, so each thread has a renderer of its own.
        const PageRenderer render = makeRenderer();
        // With pages 1 to 5 on two threads, the threads take 1 and 2, then 3, 4 and 5 as each
        // finishes; files reach saved in finishing order.
        for (int page = handover.nextPage++; page <= last && !handover.stop;
             page = handover.nextPage++) {
            const QString file = render(page);
            {
                const std::lock_guard<std::mutex> lock(handover.mutex);
                handover.ready.push_back({thread, file});
            }
            handover.wake();
            handover.taken[std::size_t(thread)].acquire();
        }
    } catch (const platform::RuntimeError& error) {
        const std::lock_guard<std::mutex> lock(handover.mutex);
        if (!handover.failure)
            handover.failure = error;
        // Only the first error is kept; stop makes the other threads quit after their current
        // page.
        handover.stop = true;
    }
    {
        const std::lock_guard<std::mutex> lock(handover.mutex);
        --handover.running;
    }
    handover.wake();
}

} // namespace

void renderPagesOnThreads(int first, int last, int threads,
                          const std::function<PageRenderer()>& makeRenderer,
                          const std::function<bool(const QString&)>& saved) {
    const int pages = last - first + 1;
    threads = std::max(1, std::min(threads, pages));
    if (pages < 1)
        return;
    Handover handover(threads);
    handover.running = threads;
    handover.nextPage = first;
    std::vector<std::thread> workers;
    for (int i = 0; i < threads; ++i)
        workers.emplace_back(renderPages, std::ref(handover), i, last, std::cref(makeRenderer));
    const auto releaseAll = [&] {
        handover.stop = true;
        // Releasing each semaphore pages times frees any worker blocked on it now or later, since
        // no worker acquires more often than that; the joins must end before handover goes out of
        // scope.
        for (QSemaphore& taken : handover.taken)
            taken.release(pages);
        for (std::thread& worker : workers)
            worker.join();
    };
    try {
        for (;;) {
            std::optional<SavedPage> next;
            bool running = false;
            {
                const std::lock_guard<std::mutex> lock(handover.mutex);
                if (!handover.ready.empty()) {
                    next = handover.ready.front();
                    handover.ready.pop_front();
                }
                running = handover.running > 0;
            }
            if (next) {
                // When saved returns false the run stops, and files already queued are not passed
                // to saved.
                if (!saved(next->file))
                    break;
                handover.taken[std::size_t(next->thread)].release();
            } else if (running) {
                handover.loop.exec();
            } else {
                break;
            }
        }
    } catch (...) {
        releaseAll();
        throw;
    }
    releaseAll();
    if (handover.failure)
        throw *handover.failure;
}

} // namespace components
