// Measures how soon ShellAndWait returns once a program has ended: runs /bin/true many
// times and prints the median and 90th percentile of the whole call, in milliseconds.
#include "ProcessRunner.h"
#include "Separator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

QString trueProgram() {
    return platform::joinPath(platform::joinPath(QString(), QStringLiteral("bin")),
                              QStringLiteral("true"));
}

// Nearest rank with rounding. For 200 samples at 0.9: 0.9 × 199 + 0.5 = 179.6, which gives index
// 179. The min keeps the index inside the vector.
double percentile(const std::vector<double>& sorted, double fraction) {
    const size_t index = std::min(sorted.size() - 1, size_t(fraction * (sorted.size() - 1) + 0.5));
    return sorted[index];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // At least one run, and 200 by default. A non-numeric argument converts to 0 and so becomes 1.
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 200;
    const QString program = trueProgram();
    std::vector<double> millis;
    millis.reserve(size_t(runs));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        const int code = ShellAndWait(program, {}, 0);
        // Nanoseconds divided by 1e6 keep fractions of a millisecond, which the three-decimal
        // output needs.
        millis.push_back(clock.nsecsElapsed() / 1e6);
        if (code != 0) {
            QTextStream(stderr) << "unexpected exit code " << code << '\n';
            return 1;
        }
    }
    // Sorting once lets the median, the 90th percentile and the maximum be read by index.
    std::sort(millis.begin(), millis.end());
    QTextStream out(stdout);
    out << "ShellAndWait " << program << " x" << runs << ": median "
        << QString::number(percentile(millis, 0.5), 'f', 3) << " ms, p90 "
        << QString::number(percentile(millis, 0.9), 'f', 3) << " ms, max "
        << QString::number(millis.back(), 'f', 3) << " ms\n";
    return 0;
}
