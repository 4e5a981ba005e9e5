#include "BarByPages.h"

#include "PathUtils.h"
#include "RunInterfaces.h"
#include "RunTexts.h"

#include <algorithm>

void BarByPages::fileStarted(int index, int count, const QString& source) {
    index_ = index;
    count_ = count;
    fileName_ = GetFileName(source);
    // The document's share starts where the ones before it end.
    if (count_ > 0)
        bar_.setProgressValue(double(index_ - 1) / count_ * 100.0);
}

void BarByPages::pagesDone(int done, int expected) {
    if (count_ <= 0)
        return;
    if (expected <= 0) {
        // How many there are is not known: the pages done so far, the bar where it is.
        if (done > 0)
            bar_.setProgressText(runtexts::processingPage(fileName_, done, 0));
        return;
    }
    // The page being converted, the last one once every page is done.
    const int page = std::min(done + 1, expected);
    const double share = double(std::min(done, expected)) / expected;
    bar_.setProgressValue((index_ - 1 + share) / count_ * 100.0);
    bar_.setProgressText(runtexts::processingPage(fileName_, page, expected));
}
