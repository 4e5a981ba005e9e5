// Benchmark of the file list's folder collection.
//
//   folder_scan_bench scan FOLDER   collects FOLDER's tree as a dropped folder is collected
//                                   (all subfolders, then "*.*" files of each) and prints
//                                   the counts and the time taken
//   folder_scan_bench rows          appends 25,000 / 50,000 / 100,000 rows to a one-column
//                                   tree widget and prints the time for each
//
// Run it through folder_scan.sh, which builds the tree and compares with find(1).

#include "ErrorTrap.h"
#include "FolderScan.h"
#include "Separator.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

class PrintingSink : public platform::ErrorBoxSink {
public:
    void showErrorBox(const QString& text) override {
        std::fprintf(stderr, "error box: %s\n", qPrintable(text));
    }
};

int scan(const QString& folder) {
    QElapsedTimer timer;
    timer.start();
    QStringList folders{platform::withTrailingSeparator(folder)};
    PrintingSink sink;
    GetSubDirectories2016(folders, true, sink);
    const qint64 foldersMs = timer.elapsed();
    const QStringList files = CollectFilesOfFolders(folders, QStringLiteral("*.*"));
    const qint64 totalMs = timer.elapsed();
    std::printf("folders %lld files %lld folder-scan-ms %lld total-ms %lld\n",
                static_cast<long long>(folders.size()), static_cast<long long>(files.size()),
                static_cast<long long>(foldersMs), static_cast<long long>(totalMs));
    return 0;
}

int rows() {
    const QString sample = QStringLiteral("document-000000.pdf");
    for (const int count : {25000, 50000, 100000}) {
        QTreeWidget tree;
        tree.setColumnCount(1);
        tree.show();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < count; ++i) {
            auto* item = new QTreeWidgetItem(&tree);
            item->setText(0, sample);
        }
        QCoreApplication::processEvents();
        std::printf("rows %d ms %lld\n", count, static_cast<long long>(timer.elapsed()));
    }
    return 0;
}

int usage() {
    std::fprintf(stderr, "usage: folder_scan_bench scan FOLDER | rows\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "scan") == 0) {
        QCoreApplication app(argc, argv); // so that the scan's yields run a real event loop
        return scan(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 2 && std::strcmp(argv[1], "rows") == 0) {
        QApplication app(argc, argv);
        return rows();
    }
    return usage();
}
