#pragma once

#include <QString>

class ProgressDisplay;

// What one 100 ms poll of a long wait for a program does to the bar: k is the poll count
// after this poll. Empty members leave the bar as it is.
struct WaitTick {
    bool setsText = false;
    QString text;
    bool setsValue = false;
    double value = 0.0;
};
WaitTick waitTickFor(int k, const QString& caption, int startValue, int fileCount);
// The bar's text once the wait is over.
QString waitEndText(const QString& caption);

// Animates the bar during one wait for a program: quiet for five seconds, then a count of
// the polls in the text and a step of the bar every fifteen seconds.
class WaitAnimation {
public:
    // A null bar is left alone.
    WaitAnimation(ProgressDisplay* bar, QString caption, int startValue, int fileCount);

    // One poll of the wait (a wait callback: it never asks the wait to end).
    bool poll();
    // The wait is over: the caption goes back on the bar.
    void finish();
    // The same, only where the wait's count stands on the bar: a text put there by others
    // during a short wait (the page of a document) stays.
    void finishWhereShown();

private:
    ProgressDisplay* bar_;
    QString caption_;
    int startValue_;
    int fileCount_;
    int polls_ = 0;
};
