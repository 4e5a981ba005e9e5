// Filling the list: the open dialog, drops of files and folders, "Add All".
#include "AddFiles.h"
#include "FileListView.h"
#include "PlatformDoubles.h"
#include "RecordingFeedback.h"
#include "ScriptedDialogs.h"
#include "Separator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Expected paths are built with platform::separator, so they match the rows the list is given.
QString sep() {
    return platform::separator();
}

void touch(const QString& path) {
    // Parent folders are made first, so one path can create a whole branch.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

QStringList rows(const FileListView& list) {
    QStringList texts;
    // rowText is 1-based, so the loop runs through rowCount inclusive.
    for (int row = 1; row <= list.rowCount(); ++row)
        texts << list.rowText(row);
    return texts;
}

} // namespace

// The tree under tree_ is built once in initTestCase and only read by the slots, so every slot
// sees the same files.
class TestAddingFiles : public QObject {
    Q_OBJECT

    QTemporaryDir tree_;
    QString root_;

    QString at(const QString& relative) const {
        // relative is copied first because QString::replace works in place. For example,
        // "top/sub1/c.pdf" becomes the root followed by top, sub1 and c.pdf, each joined by the
        // platform separator.
        return root_ + sep() + QString(relative).replace(QLatin1Char('/'), sep());
    }

private slots:
    void initTestCase() {
        root_ = tree_.path();
        // The fixture mixes an upper-case A.PDF, a .txt file, a name starting with "~", a hidden
        // name and subfolders down to depth two, plus a second folder, "other".
        for (const char* name :
             {"top/b.pdf", "top/A.PDF", "top/notes.txt", "top/~lock.pdf", "top/.hidden.pdf",
              "top/sub1/c.pdf", "top/sub2/d.pdf", "top/sub1/deep/e.pdf", "other/f.pdf"})
            touch(at(QLatin1String(name)));
    }

    void dialogChoices_data() {
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<QStringList>("expected");
        const QString s = sep();
        QTest::newRow("one file") << QStringList{s + "docs" + s + "a.pdf"}
                                  << QStringList{s + "docs" + s + "a.pdf"};
        // The files stay in the order the dialog returned them, c before a before b, with no
        // sorting.
        QTest::newRow("three files in dialog order")
            << QStringList{s + "d" + s + "c.pdf", s + "d" + s + "a.pdf", s + "d" + s + "b.pdf"}
            << QStringList{s + "d" + s + "c.pdf", s + "d" + s + "a.pdf", s + "d" + s + "b.pdf"};
        QTest::newRow("two files in the root")
            << QStringList{s + "a.pdf", s + "b.pdf"} << QStringList{s + "a.pdf", s + "b.pdf"};
    }

    void dialogChoices() {
        QFETCH(QStringList, chosen);
        QFETCH(QStringList, expected);
        FileListView list;
        ScriptedDialogs dialogs;
        RecordingFeedback window;
        // Each queued answer pairs the chosen paths with a flag; the next slot sets the flag to
        // get the too-many-files message.
        dialogs.openAnswers.push_back({chosen, false});
        AddFilesByDialog(list, dialogs, window);
        QCOMPARE(rows(list), expected);
        // The recorded box holds the dialog's title, with its filter as the text.
        QCOMPARE(dialogs.boxes.front().title,
                 QStringLiteral("Add File(s) - Hold Ctrl to select multiple files"));
        QCOMPARE(dialogs.boxes.front().text, QStringLiteral("PDF Files (*.pdf)"));
    }

    void dialogCancelledOrOverflowing() {
        FileListView list;
        ScriptedDialogs dialogs;
        RecordingFeedback window;
        // With no answer queued, the dialog counts as cancelled.
        AddFilesByDialog(list, dialogs, window); // cancelled
        dialogs.openAnswers.push_back({{"/x.pdf"}, true});
        AddFilesByDialog(list, dialogs, window);
        QCOMPARE(list.rowCount(), 0);
        // Only the message is shown, and "/x.pdf" is not added.
        QCOMPARE(dialogs.messageTexts(),
                 QStringList{"You've selected too many files to add.\r\rPlease try adding via the "
                             "\"Add All\" button."});
    }

    void dropOfFilesAndFolders() {
        FileListView list;
        RecordingFeedback window;
        AddDroppedPaths(list, {at("top/notes.txt"), at("top"), at("other")}, window);
        // notes.txt appears twice, once as dropped and once from top, so duplicates are kept.
        // ~lock.pdf and .hidden.pdf in top are never added.
        QCOMPARE(rows(list), (QStringList{at("top/notes.txt"),
                                          // the folder's own files first, every type
                                          at("top/A.PDF"), at("top/b.pdf"), at("top/notes.txt"),
                                          // then level by level
                                          at("top/sub1/c.pdf"), at("top/sub2/d.pdf"),
                                          at("top/sub1/deep/e.pdf"), at("other/f.pdf")}));
        QVERIFY(window.errorBoxes.isEmpty());
    }

    void addAllByExtension_data() {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("count");
        // Five files: A.PDF and b.pdf in top, then c.pdf, d.pdf and e.pdf below it; ~lock.pdf and
        // .hidden.pdf are left out.
        QTest::newRow("pdf, any case") << "pdf" << 5;
        // Six files: the five PDFs plus notes.txt.
        QTest::newRow("every file") << "*" << 6;
        QTest::newRow("leading dot matches nothing") << ".pdf" << 0;
    }

    void addAllByExtension() {
        QFETCH(QString, extension);
        QFETCH(int, count);
        PlatformDoubles doubles;
        FileListView list;
        ScriptedDialogs dialogs;
        RecordingFeedback window;
        dialogs.inputAnswers.push_back(extension);
        dialogs.folderAnswers.push_back(at("top"));
        AddAllInFolder(list, dialogs, window);
        QCOMPARE(list.rowCount(), count);
        // The deepest file comes last, because subfolders are taken level by level.
        if (count)
            QCOMPARE(list.rowText(count), at("top/sub1/deep/e.pdf"));
        // The pointer shows an hourglass during the scan and goes back to default afterwards.
        QCOMPARE(window.pointers, (QList<platform::PointerKind>{platform::PointerKind::Hourglass,
                                                                platform::PointerKind::Default}));
        // Both the typed extension and the chosen folder are saved.
        QCOMPARE(doubles.settings.values().value("Extension"), extension);
        QCOMPARE(doubles.settings.values().value("LastFolder"), at("top"));
    }

    void addAllDuringARunKeepsTheHourglass() {
        PlatformDoubles doubles;
        FileListView list;
        ScriptedDialogs dialogs;
        RecordingFeedback window;
        window.setPointer(platform::PointerKind::Hourglass); // a run is waiting
        dialogs.inputAnswers.push_back(QStringLiteral("pdf"));
        dialogs.folderAnswers.push_back(at("other"));
        AddAllInFolder(list, dialogs, window);
        QCOMPARE(list.rowCount(), 1);
        // A pointer already showing the hourglass is not reset to default when Add All ends.
        QCOMPARE(window.pointer(), platform::PointerKind::Hourglass);
    }

    void addAllPromptsAndCancels() {
        PlatformDoubles doubles;
        FileListView list;
        ScriptedDialogs dialogs;
        RecordingFeedback window;

        AddAllInFolder(list, dialogs, window); // extension prompt cancelled
        // With no stored extension, the prompt offers "pdf".
        QCOMPARE(dialogs.lastInputDefault, QStringLiteral("pdf"));
        QCOMPARE(dialogs.boxes.front().text,
                 QStringLiteral("Enter file extension to load:\r\r(* for all files, txt for all "
                                "txt files, doc for all doc files, etc.)"));
        // Cancelling the prompt saves nothing at all.
        QVERIFY(doubles.settings.values().isEmpty());

        dialogs.inputAnswers.push_back(QStringLiteral("txt"));
        AddAllInFolder(list, dialogs, window); // folder picker cancelled
        // The extension is saved once it is typed, even though the folder picker is then
        // cancelled.
        QCOMPARE(doubles.settings.values().value("Extension"), QStringLiteral("txt"));
        QCOMPARE(list.rowCount(), 0);
        // The pointer never changes when no folder is chosen.
        QVERIFY(window.pointers.isEmpty());

        // Values stored in settings become the defaults: the prompt offers "txt" and the folder
        // picker starts at "other".
        doubles.settings.values()["LastFolder"] = at("other");
        dialogs.inputAnswers.push_back(QStringLiteral("txt"));
        AddAllInFolder(list, dialogs, window);
        QCOMPARE(dialogs.lastInputDefault, QStringLiteral("txt"));
        QCOMPARE(dialogs.lastBrowseStart, at("other"));
    }
};

QTEST_MAIN(TestAddingFiles)
#include "tst_adding_files.moc"
