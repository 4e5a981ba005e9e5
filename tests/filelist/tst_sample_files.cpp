// The sample files: recorded once, added once, scrambled in the settings.
#include "Environment.h"
#include "FileListView.h"
#include "PlatformDoubles.h"
#include "SampleFiles.h"
#include "ScriptedDialogs.h"
#include "Separator.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// Each private slot runs as one test; QTest calls init before every one of them, so each starts
// with an empty Samples folder under installation_, which initTestCase makes the application
// folder for the whole run.
class TestSampleFiles : public QObject {
    Q_OBJECT

    QTemporaryDir installation_;

    // Joins installation/Samples/name with the platform's own joining, so expected rows compare as
    // exact strings with the rows the load adds.
    QString sample(const QString& name) const {
        return platform::joinPath(platform::joinPath(installation_.path(), "Samples"), name);
    }
    // Creates an empty file, since opening for writing is enough to make it; a failed QVERIFY here
    // returns only from this helper, not from the calling test.
    void makeSample(const QString& name) {
        QFile file(sample(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private slots:
    void initTestCase() { platform::setApplicationFolder(installation_.path()); }

    // Removing and remaking the Samples folder keeps files made by an earlier test from counting
    // as samples in the next one.
    void init() {
        QDir(platform::joinPath(installation_.path(), "Samples")).removeRecursively();
        QDir(installation_.path()).mkpath("Samples");
    }

    void scrambleRoundTripsEveryByte() {
        QByteArray all;
        // Every byte value but zero, once each, so the round trip covers the whole nonzero range.
        for (int code = 1; code <= 255; ++code)
            all.append(char(code));
        const QByteArray key("lanterns");
        const QByteArray scrambled = ScrambleText(all, key);
        QVERIFY(scrambled != all);
        // The scrambled bytes must hold no zero.
        QVERIFY(!scrambled.contains('\0'));
        QCOMPARE(UnscrambleText(scrambled, key), all);
        // "l" is 108: 200 + 108 = 308 reaches 256 and wraps by 255, not 256.
        QCOMPARE(quint8(ScrambleText(QByteArray(1, char(200)), key).at(0)), quint8(53));
        // With the first key byte "l" (108), "a" (97) becomes 205, which is below 256, so no wrap
        // happens.
        QCOMPARE(ScrambleText("a", key), QByteArray(1, char(97 + 108)));
    }

    void samplesAreRecordedOnceAndAddedOnce() {
        PlatformDoubles doubles;
        makeSample("Letter.pdf");
        makeSample("Brochure.pdf");
        RecordSampleList();
        // The record lands in the settings double under "Snapshot" and must be non-empty once
        // samples exist.
        const QString stored = doubles.settings.values().value("Snapshot");
        QVERIFY(!stored.isEmpty());
        QVERIFY(!stored.contains(QStringLiteral("Letter"))); // not in the clear

        makeSample("Later.pdf"); // copied in after the record: not a sample
        FileListView list;
        ScriptedDialogs dialogs;
        // Answers are used one per load, in order: the first load gets No and opens nothing, the
        // second gets Yes and opens the Samples folder.
        dialogs.yesNoAnswers = {platform::BoxAnswer::No, platform::BoxAnswer::Yes};
        LoadSampleFiles(list, dialogs);
        // Only the two recorded files are added and Later.pdf is left out; rows are numbered from
        // 1, and Brochure is expected first although Letter was made first.
        QCOMPARE(list.rowCount(), 2);
        QCOMPARE(list.rowText(1), sample("Brochure.pdf"));
        QCOMPARE(list.rowText(2), sample("Letter.pdf"));
        QVERIFY(doubles.shell.opened.isEmpty());

        LoadSampleFiles(list, dialogs); // the second click adds nothing but still asks
        QCOMPARE(list.rowCount(), 2);
        // One question box per load, two in all, and the last one offers Yes and No.
        QCOMPARE(dialogs.boxes.size(), size_t(2));
        QCOMPARE(dialogs.boxes.back().buttons, platform::BoxButtons::YesNo);
        // The Yes answer opens the Samples folder path with a trailing separator.
        QCOMPARE(doubles.shell.opened,
                 QStringList{platform::joinPath(installation_.path(), "Samples") +
                             platform::separator()});
    }

    void deletedSampleIsSkippedAndCaseCounts() {
        PlatformDoubles doubles;
        makeSample("Letter.pdf");
        makeSample("Chart.pdf");
        RecordSampleList();
        // Chart.pdf is in the record but gone by load time, so it must be skipped rather than
        // added.
        QFile::remove(sample("Chart.pdf"));
        FileListView list;
        list.appendRow(sample("letter.pdf")); // other letter case: not the same row
        ScriptedDialogs dialogs;
        LoadSampleFiles(list, dialogs);
        // Row 1 is the lowercase entry already there and row 2 the recorded Letter.pdf, so
        // matching against existing rows is case-sensitive; Chart is absent.
        QCOMPARE(list.rowCount(), 2);
        QCOMPARE(list.rowText(2), sample("Letter.pdf"));
    }

    // A record that no longer describes this installation's samples (the program was moved,
    // installed elsewhere, or a sample is gone) is made afresh when the samples are loaded.
    void outdatedRecordIsMadeAfresh_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("installation moved") << "moved";
        QTest::newRow("installed elsewhere, old copy kept") << "elsewhere";
        QTest::newRow("a sample deleted") << "deleted";
    }

    // Records the samples of a throwaway old folder, applies the change named by the data row,
    // then loads with the application folder at the current place and checks that both the rows
    // and the record follow the current folder.
    void outdatedRecordIsMadeAfresh() {
        QFETCH(QString, change);
        PlatformDoubles doubles;
        QTemporaryDir parent;
        const QString oldFolder = platform::joinPath(parent.path(), "old");
        const QString newFolder = platform::joinPath(parent.path(), "new");
        const QString oldSamples = platform::joinPath(oldFolder, "Samples");
        QVERIFY(QDir().mkpath(oldSamples));
        for (const char* name : {"Letter.pdf", "Chart.pdf"})
            QVERIFY(QFile(platform::joinPath(oldSamples, name)).open(QIODevice::WriteOnly));
        // The record is taken while the application folder is the old one.
        platform::setApplicationFolder(oldFolder);
        RecordSampleList();

        QString current = oldFolder;
        if (change == QLatin1String("moved")) {
            // The whole old folder, samples and all, is renamed, so nothing stays at the recorded
            // path.
            QVERIFY(QDir().rename(oldFolder, newFolder));
            current = newFolder;
        } else if (change == QLatin1String("elsewhere")) {
            // The copies go into a new folder while the old folder keeps its samples, so the
            // record still matches files that exist, only not in this installation.
            QVERIFY(QDir().mkpath(platform::joinPath(newFolder, "Samples")));
            for (const char* name : {"Letter.pdf", "Chart.pdf"})
                QVERIFY(QFile::copy(platform::joinPath(oldSamples, name),
                                    platform::joinPath(newFolder, "Samples/" + QString(name))));
            current = newFolder;
        } else {
            // Same folder and the same count of two files, but Chart is swapped for Brochure.
            QVERIFY(QFile::remove(platform::joinPath(oldSamples, "Chart.pdf")));
            QVERIFY(
                QFile(platform::joinPath(oldSamples, "Brochure.pdf")).open(QIODevice::WriteOnly));
        }
        platform::setApplicationFolder(current);
        // Kept so the check after loading can tell that the record was rewritten.
        const QString before = doubles.settings.values().value("Snapshot");

        FileListView list;
        ScriptedDialogs dialogs;
        LoadSampleFiles(list, dialogs);
        // Puts the application folder back for the later tests, which rely on the one initTestCase
        // set.
        platform::setApplicationFolder(installation_.path());

        const QString samples = platform::joinPath(current, "Samples");
        const QStringList expected = change == QLatin1String("deleted")
                                         ? QStringList{platform::joinPath(samples, "Brochure.pdf"),
                                                       platform::joinPath(samples, "Letter.pdf")}
                                         : QStringList{platform::joinPath(samples, "Chart.pdf"),
                                                       platform::joinPath(samples, "Letter.pdf")};
        QStringList rows;
        for (int row = 1; row <= list.rowCount(); ++row)
            rows << list.rowText(row);
        // Sorted before comparing, as this test does not fix the row order.
        rows.sort();
        QCOMPARE(rows, expected);
        QVERIFY(doubles.settings.values().value("Snapshot") != before);
        QCOMPARE(dialogs.boxes.size(), size_t(1)); // the question still comes, once
    }

    // Without any record, loading adds no row but still asks its question once.
    void neverRecordedAddsNothing() {
        PlatformDoubles doubles;
        FileListView list;
        ScriptedDialogs dialogs;
        LoadSampleFiles(list, dialogs);
        QCOMPARE(list.rowCount(), 0);
        QCOMPARE(dialogs.boxes.size(), size_t(1));
    }
};

// QTEST_MAIN supplies main(); the .moc include follows because the QObject class is declared in
// this source file.
QTEST_MAIN(TestSampleFiles)
#include "tst_sample_files.moc"
