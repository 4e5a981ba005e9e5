/*
 * Works out what each 100 ms poll of a long wait does to a progress bar, and WaitAnimation applies
 * it. It counts its polls, asks waitTickFor for text and value, and puts the caption back when the
 * wait ends. Nothing changes during the first 50 polls.
 */
#include "WaitAnimation.h"

#include "Rounding.h"
#include "RunInterfaces.h"
#include "RunTexts.h"

namespace {

constexpr int kPollsBeforeNotice = 50; // five seconds of quiet waiting
constexpr int kPollsPerBarStep = 150;  // the bar moves every fifteen seconds after that

} // namespace

WaitTick waitTickFor(int k, const QString& caption, int startValue, int fileCount) {
    WaitTick tick;
    // Before poll 50 the tick stays empty, and the bar keeps its text and value.
    if (k < kPollsBeforeNotice)
        return tick;
    const int quietPolls = k - kPollsBeforeNotice;
    tick.setsText = true;
    tick.text = caption + (caption.isEmpty() ? QString() : QStringLiteral(", ")) +
                QStringLiteral("Please wait.. ") + QString::number(quietPolls);
    // The value moves at quietPolls 0, 150, 300 and so on. With fileCount 2 and startValue 10:
    // step = round(100/2/10) = 5 and limit = round(50 + 10 - 5) = 55, giving 10, 15, 20 and so on,
    // up to 55.
    if (quietPolls % kPollsPerBarStep == 0) {
        const int files = fileCount < 1 ? 1 : fileCount; // no division by zero
        const double step = platform::roundHalfEven(100.0 / files / 10);
        const double limit = platform::roundHalfEven(100.0 / files + startValue - step);
        const double value = quietPolls / double(kPollsPerBarStep) * step + startValue;
        tick.setsValue = true;
        tick.value = value >= limit ? limit : value;
    }
    return tick;
}

QString waitEndText(const QString& caption) {
    // An empty caption gives the idle text from runtexts instead.
    return caption.isEmpty() ? runtexts::idleBar() : caption;
}

WaitAnimation::WaitAnimation(ProgressDisplay* bar, QString caption, int startValue, int fileCount)
    : bar_(bar), caption_(std::move(caption)), startValue_(startValue), fileCount_(fileCount) {}

bool WaitAnimation::poll() {
    // With no bar a poll does nothing, but it still returns true so the wait goes on.
    if (!bar_)
        return true;
    ++polls_;
    const WaitTick tick = waitTickFor(polls_, caption_, startValue_, fileCount_);
    if (tick.setsText)
        bar_->setProgressText(tick.text);
    if (tick.setsValue)
        bar_->setProgressValue(tick.value);
    return true;
}

void WaitAnimation::finish() {
    if (bar_)
        bar_->setProgressText(waitEndText(caption_));
}

void WaitAnimation::finishWhereShown() {
    // From poll 50 onwards, waitTickFor has written its count onto the bar.
    if (polls_ >= kPollsBeforeNotice)
        finish();
}
