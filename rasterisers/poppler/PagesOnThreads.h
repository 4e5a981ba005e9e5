#pragma once

#include <QString>

#include <functional>

namespace components {

// Renders one page and returns the file it wrote; raises RuntimeError when it cannot.
using PageRenderer = std::function<QString(int page)>;

// Renders pages first..last on `threads` threads side by side, each with a renderer of its
// own that makeRenderer (called on that thread) sets up: its own parsed document, never one
// shared between threads. A thread that is done with a page takes the next one not yet
// taken, so that a few heavy pages (figures, scans) keep one thread busy while the other
// renders the rest, in place of leaving it idle at the end of an easier half. `saved` runs on the
// calling thread for every page written, in the order they are done, while the calling thread waits
// with its event loop running; each thread waits until its page was taken before it renders the
// next, so at most one page per thread waits. `saved` answering false ends the threads after their
// current page; the pages not yet handed over are left where they are. The first failure ends the
// other threads after their current page; it is raised here once every thread has ended, after the
// pages written before it were handed to `saved`.
void renderPagesOnThreads(int first, int last, int threads,
                          const std::function<PageRenderer()>& makeRenderer,
                          const std::function<bool(const QString&)>& saved);

} // namespace components
