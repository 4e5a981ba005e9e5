// Starting and stopping a run from the window: "Start Converting" with the output frame's
// choices fixed for the run; Esc, or "Stop converting" on the progress bar's context menu,
// which the bar's tooltip names.
#include "Form1.h"
#include "InputCheck.h"
#include "OutputControls.h"
#include "ProgressBarWithText.h"
#include "RenderResolution.h"
#include "ResolutionBoxes.h"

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
    // What the output frame asks for holds for the whole run, as the command line's
    // options do: the resolution left half typed is put back first, the renderers without
    // a box of their own get it for the run, and a document with a page too large for a
    // PCX file at it is refused with the reason.
    resolution_->commit();
    runOutput_ = outputChoicesFor(outputControls());
    runResolutionText_ = Combo_Resolution->currentText();
    const ResolutionForRenderers resolution(runOutput_->resolution);
    InputCheck pageCheck = inputCheckFor(*runOutput_, 1, firstPageOnlyState() == 1 ? 1 : 0);
    pageCheck.checksFile = false;
    run_->setSourceCheck(pageCheck);
    stopConverting_->setEnabled(true);
    run_->start();
    stopConverting_->setEnabled(false);
    runOutput_.reset();
}
