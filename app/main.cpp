#include "CommandLine.h"
#include "Form1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // Batch conversion from the command line needs no display.
    if (isCommandLineConversion(argc, argv))
        return runCommandLine(argc, argv);

    QApplication application(argc, argv);
    Form1 window;
    window.Form_Load();
    window.show();
    const QStringList paths = QApplication::arguments().mid(1);
    if (!paths.isEmpty())
        window.addPathsAsDropped(paths);
    return application.exec();
}
