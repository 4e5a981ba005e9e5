/*
 * Passes each RunObserver event on to every added observer, in the order they were added. The list
 * keeps plain pointers and owns nothing, so each observer must outlive every event sent through
 * the list.
 */
#pragma once

#include "RunEvents.h"

#include <vector>

// Every event to each of several observers, in order.
class ObserverList : public RunObserver {
public:
    // Adding the same observer twice makes it receive every event twice.
    void add(RunObserver& observer) { observers_.push_back(&observer); }
    void fileStarted(int index, int count, const QString& source) override {
        for (RunObserver* o : observers_)
            o->fileStarted(index, count, source);
    }
    void pageConverted(int page, const QString& pcxPath) override {
        for (RunObserver* o : observers_)
            o->pageConverted(page, pcxPath);
    }
    void pcxRenamed(const QString& source, const QString& usual, const QString& chosen) override {
        for (RunObserver* o : observers_)
            o->pcxRenamed(source, usual, chosen);
    }
    void fileFinished(const FileReport& report) override {
        for (RunObserver* o : observers_)
            o->fileFinished(report);
    }
    void runFinished(const RunTotals& totals) override {
        for (RunObserver* o : observers_)
            o->runFinished(totals);
    }

private:
    std::vector<RunObserver*> observers_;
};
