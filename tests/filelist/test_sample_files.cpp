// The sample files: recorded once, added once, scrambled in the settings.
#include "Environment.h"
#include "FileListView.h"
#include "SampleFiles.h"
#include "Separator.h"
#include "TestDoubles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// installation_ lives for the whole class. initTestCase points the application folder at it once,
// and init empties its Samples folder before each slot, so samples made in one slot never reach
// the next.
class TestSampleFiles : public QObject {
    Q_OBJECT

    QTemporaryDir installation_;

    QString sample(const QString& name) const {
        // Builds installation/Samples/name with joinPath, so the separators match those in the
        // rows the list receives.
        return platform::joinPath(platform::joinPath(installation_.path(), "Samples"), name);
    }
    void makeSample(const QString& name) {
        // Makes an empty file; its content plays no part.
        QFile file(sample(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

private slots:
    void initTestCase() { platform::setApplicationFolder(installation_.path()); }

    void init() {
        QDir(platform::joinPath(installation_.path(), "Samples")).removeRecursively();
        QDir(installation_.path()).mkpath("Samples");
    }

    void scrambleRoundTripsEveryByte() {
        QByteArray all;
        // Every byte value except zero goes through the round trip, and the scrambled bytes must
        // not contain a zero either.
        for (int code = 1; code <= 255; ++code)
            all.append(char(code));
        const QByteArray key("lanterns");
        const QByteArray scrambled = ScrambleText(all, key);
        QVERIFY(scrambled != all);
        QVERIFY(!scrambled.contains('\0'));
        QCOMPARE(UnscrambleText(scrambled, key), all);
        // "l" is 108: 200 + 108 = 308 reaches 256 and wraps by 255, not 256.
        QCOMPARE(quint8(ScrambleText(QByteArray(1, char(200)), key).at(0)), quint8(53));
        // "a" is 97, and 97 + 108 = 205 stays below 256, so no wrap happens.
        QCOMPARE(ScrambleText("a", key), QByteArray(1, char(97 + 108)));
    }

    void samplesAreRecordedOnceAndAddedOnce() {
        PlatformDoubles doubles;
        makeSample("Letter.pdf");
        makeSample("Brochure.pdf");
        // Stores the samples present right now under "Snapshot"; only files listed there count as
        // samples later.
        RecordSampleList();
        const QString stored = doubles.settings.values.value("Snapshot");
        QVERIFY(!stored.isEmpty());
        QVERIFY(!stored.contains(QStringLiteral("Letter"))); // not in the clear

        makeSample("Later.pdf"); // copied in after the record: not a sample
        FileListView list;
        ScriptedDialogs dialogs;
        // One answer per LoadSampleFiles call. No comes first, so nothing is opened; Yes comes
        // second and opens the Samples folder.
        dialogs.yesNoAnswers = {platform::BoxAnswer::No, platform::BoxAnswer::Yes};
        LoadSampleFiles(list, dialogs);
        QCOMPARE(list.rowCount(), 2);
        // Rows come in name order, Brochure before Letter, although Letter was made first.
        QCOMPARE(list.rowText(1), sample("Brochure.pdf"));
        QCOMPARE(list.rowText(2), sample("Letter.pdf"));
        QVERIFY(doubles.shell.opened.isEmpty());

        LoadSampleFiles(list, dialogs); // the second click adds nothing but still asks
        QCOMPARE(list.rowCount(), 2);
        // There is one yes/no box per call, including the call that added nothing.
        QCOMPARE(dialogs.boxes.size(), size_t(2));
        QCOMPARE(dialogs.boxes.back().buttons, platform::BoxButtons::YesNo);
        QCOMPARE(doubles.shell.opened,
                 QStringList{platform::joinPath(installation_.path(), "Samples") +
                             platform::separator()});
    }

    void deletedSampleIsSkippedAndCaseCounts() {
        PlatformDoubles doubles;
        makeSample("Letter.pdf");
        makeSample("Chart.pdf");
        RecordSampleList();
        QFile::remove(sample("Chart.pdf"));
        FileListView list;
        list.appendRow(sample("letter.pdf")); // other letter case: not the same row
        ScriptedDialogs dialogs;
        LoadSampleFiles(list, dialogs);
        // Chart was deleted after the record, so only Letter joins the lowercase row already
        // there.
        QCOMPARE(list.rowCount(), 2);
        QCOMPARE(list.rowText(2), sample("Letter.pdf"));
    }

    void neverRecordedAddsNothing() {
        PlatformDoubles doubles;
        FileListView list;
        ScriptedDialogs dialogs;
        LoadSampleFiles(list, dialogs);
        QCOMPARE(list.rowCount(), 0);
        // With no snapshot nothing is added, yet one box is still shown.
        QCOMPARE(dialogs.boxes.size(), size_t(1));
    }
};

QTEST_MAIN(TestSampleFiles)
#include "test_sample_files.moc"
