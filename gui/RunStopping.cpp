// Stopping a run from the window: Esc, or "Stop converting" on the progress bar's context
// menu, which the bar's tooltip names.
#include "Form1.h"
#include "ProgressBarWithText.h"

#include <QAction>

void Form1::setUpStopping() {
    stopConverting_ = new QAction(QStringLiteral("Stop converting"), this);
    stopConverting_->setObjectName(QStringLiteral("StopConverting"));
    stopConverting_->setShortcut(QKeySequence(Qt::Key_Escape));
    stopConverting_->setShortcutContext(Qt::WindowShortcut);
    stopConverting_->setEnabled(false); // only while a run is under way
    connect(stopConverting_, &QAction::triggered, this, [this] { run_->requestStop(); });
    addAction(stopConverting_);
    ProgressBar1->setContextMenuPolicy(Qt::ActionsContextMenu);
    ProgressBar1->addAction(stopConverting_);
    ProgressBar1->setToolTip(
        QStringLiteral("Press Esc, or right-click and choose \"Stop converting\", to stop a run "
                       "after the page being converted."));
}

void Form1::PushButton2_Click() {
    // A click during a run does nothing (the run itself refuses it).
    if (run_->isConverting()) {
        run_->start();
        return;
    }
    stopConverting_->setEnabled(true);
    run_->start();
    stopConverting_->setEnabled(false);
}
