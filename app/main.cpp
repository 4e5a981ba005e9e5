#include "CommandLine.h"
#include "Form1.h"
#include "NativeNames.h"
#include "QtDesktopShell.h"
#include "StartMode.h"
#include "StartupArguments.h"
#include "StopSignals.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // Home page, sample folder and documents handed to the desktop go to the real one.
    static platform::QtDesktopShell desktop;
    platform::setDesktopShell(&desktop);
    // Batch conversion from the command line needs no display.
    switch (startModeFor(argc, argv)) {
    case StartMode::CommandLine:
        return runCommandLine(argc, argv);
    case StartMode::NoDisplay:
        return explainNoDisplay();
    case StartMode::Window:
        break;
    }

    QApplication application(argc, argv);
    // The desktop entry's name (resources/): desktops show its icon and name for the window.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.kestrune.rastrelle"));
    endStartedProcessesOnSignals();
    Form1 window;
    window.Form_Load();
    window.show();
    // The desktop's "Open with" hands over files as a drop would.
    const QStringList paths = pathsFromArguments(platform::decodedArguments(argc, argv));
    if (!paths.isEmpty())
        window.addPathsAsDropped(paths);
    return application.exec();
}
