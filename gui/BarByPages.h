#pragma once

#include "RunEvents.h"

#include <QString>

class ProgressDisplay;

// Moves the window's bar by pages while a document is converted: its text says which page
// of how many ("Processing: manual.pdf (page 212 of 1483)") and the bar stands at the
// share of the list done so far, pages of this document included, from the run's own
// events. A document starts where the ones before it end.
class BarByPages : public RunObserver {
public:
    explicit BarByPages(ProgressDisplay& bar) : bar_(bar) {}

    void fileStarted(int index, int count, const QString& source) override;
    void pagesDone(int done, int expected) override;

private:
    ProgressDisplay& bar_;
    int index_ = 0;
    int count_ = 0;
    QString fileName_;
};
