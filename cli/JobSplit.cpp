/*
 * Shares a run's files among workers. Files with the same family key always go to the same worker,
 * and the load is balanced by summed file size. Families are gathered in order of first appearance
 * and handed out largest first, each to the least-loaded worker so far. splitForWorkers keys
 * families by nameFamily and maps the resulting positions back to paths.
 */
#include "JobSplit.h"

#include "FileByName.h"
#include "PathUtils.h"

#include <QHash>

#include <algorithm>
#include <numeric>

QList<QStringList> splitForWorkers(const QStringList& files, const QString& outputFolder,
                                   int workers) {
    QList<QStringList> lists;
    for (const QList<int>& positions :
         splitPositionsForWorkers(
             files, [&](int i) { return nameFamily(files[i], outputFolder, true); }, workers)) {
        QStringList list;
        for (int position : positions)
            list << files[position];
        lists << list;
    }
    return lists;
}

QList<QList<int>> splitPositionsForWorkers(const QStringList& files,
                                           const std::function<QString(int)>& familyOf,
                                           int workers) {
    // Groups of documents with one base name in one folder, in the order they first
    // appear, with the files' positions and sizes.
    QHash<QString, int> familyIndex;
    QList<QList<int>> families;
    QList<qint64> cost;
    for (int i = 0; i < files.size(); ++i) {
        const QString key = familyOf(i);
        auto found = familyIndex.constFind(key);
        if (found == familyIndex.constEnd()) {
            found = familyIndex.insert(key, int(families.size()));
            families.append(QList<int>());
            cost.append(0);
        }
        families[*found].append(i);
        // Each file weighs at least 1, so empty or unreadable files still count toward a worker's
        // load.
        cost[*found] += std::max<qint64>(1, platform::fileFacts(files[i]).size);
    }
    // The largest family first, each to the worker with the least work so far.
    QList<int> order(families.size());
    std::iota(order.begin(), order.end(), 0);
    // stable_sort keeps families of equal cost in order of first appearance.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return cost[a] > cost[b]; });
    // Never more workers than families, and at least one. With 3 families and 8 workers there are
    // 3 lists; with no files there is still one list, and it is empty.
    const int count = std::max(1, std::min(workers, int(families.size())));
    QList<qint64> load(count, 0);
    QList<QList<int>> assigned(count);
    for (int family : order) {
        // Ties go to the lowest index. For costs 5, 3, 3 on two workers: 5 goes to worker 0, 3 to
        // worker 1, and the last 3 to worker 1 (3 < 5), giving loads 5 and 6.
        const int worker = int(std::min_element(load.begin(), load.end()) - load.begin());
        load[worker] += cost[family];
        assigned[worker] += families[family];
    }
    // Each worker's positions are sorted again so its list keeps the input order.
    for (QList<int>& positions : assigned)
        std::sort(positions.begin(), positions.end());
    return assigned;
}

QString nameFamily(const QString& file, const QString& outputFolder, bool namedAfterDocument) {
    const QString folder = outputFolder.isEmpty() ? GetFolderPath(file) : outputFolder;
    // The NUL keeps the folder and the base name from running together. Case folding makes names
    // that differ only in letter case one family.
    return namedAfterDocument ? (folder + QChar(0) + documentBaseName(file)).toCaseFolded()
                              : folder.toCaseFolded();
}
