// Pages listed while a renderer writes them: a listing taken meanwhile never leaves out a
// page that comes before one it shows, else pages would be numbered out of turn.
#include "PageImageNames.h"
#include "Separator.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

class PageImageListingTest : public QObject {
    Q_OBJECT
private slots:
    void listingsWhileWrittenHaveNoGaps();
};

void PageImageListingTest::listingsWhileWrittenHaveNoGaps() {
    // Enough pages that the folder is read in several pieces while more are added (one
    // plain listing left pages out in about one look in three here).
    constexpr int kPages = 12000;
    constexpr int kFirst = 100001;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    std::atomic<bool> done{false};
    std::thread renderer([&] {
        for (int page = kFirst; page < kFirst + kPages; ++page) {
            QFile file(platform::joinPath(folder.path(), QStringLiteral("current%1.ppm").arg(page)));
            if (!file.open(QIODevice::WriteOnly))
                break;
        }
        done = true;
    });
    int looks = 0;
    int gaps = 0;
    QString firstGap;
    while (!done) {
        const FileNameArray names = ListPageImagesWhileWritten(folder.path(), QStringLiteral("current"));
        ++looks;
        for (qsizetype i = 1; i < names.size(); ++i) {
            if (pageNumberInName(names[i]) != pageNumberInName(names[i - 1]) + 1) {
                if (gaps++ == 0)
                    firstGap = names[i - 1] + QStringLiteral(" then ") + names[i];
                break;
            }
        }
        if (!names.isEmpty() && pageNumberInName(names.first()) != kFirst) {
            ++gaps;
            firstGap = QStringLiteral("starts at ") + names.first();
        }
    }
    renderer.join();
    QVERIFY2(gaps == 0, qPrintable(QStringLiteral("%1 of %2 looks: %3").arg(gaps).arg(looks).arg(firstGap)));
    QCOMPARE(ListPageImages(folder.path(), QStringLiteral("current")).size(), kPages);
}

QTEST_GUILESS_MAIN(PageImageListingTest)
#include "tst_page_image_listing.moc"
