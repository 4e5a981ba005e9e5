// The buttons that fill and empty the file list.
#include "AddFiles.h"
#include "ErrorTrap.h"
#include "FileListView.h"
#include "Form1.h"
#include "SampleFiles.h"

using platform::ErrorTrap;

void Form1::PushButton1_Click() {
    // Boxes go through dialogs_: the Dialogs given at construction, or the window's own Qt
    // dialogs. A substitute Dialogs can therefore answer in place of the user.
    AddFilesByDialog(*ListView1, *dialogs_, *this);
}

void Form1::PushButton4_Click() {
    AddAllInFolder(*ListView1, *dialogs_, *this);
}

void Form1::PushButton5_Click() {
    ErrorTrap trap(ErrorTrap::tagFor(QStringLiteral("Form1"), QStringLiteral("PushButton5_Click")),
                   *this);
    // The step number 100 identifies the clear within this handler's tag if the trap reports a
    // failure.
    trap.step(100, [&] { ListView1->clearRows(); });
}

void Form1::PushButton6_Click() {
    ErrorTrap trap(ErrorTrap::tagFor(QStringLiteral("Form1"), QStringLiteral("PushButton6_Click")),
                   *this);
    trap.step(100, [&] { LoadSampleFiles(*ListView1, *dialogs_); });
}

// Paths added from code take the same route as paths dropped onto the list.
void Form1::addPathsAsDropped(const QStringList& paths) {
    AddDroppedPaths(*ListView1, paths, *this);
}
