// The list control: removing rows, clearing, moving a row by dragging, accepting drops.
#include "FileListView.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>
#include <QtTest>

// Each slot builds its own FileListView, so no rows, selection or busy test carry over from one
// slot to the next.
class TestFileListView : public QObject {
    Q_OBJECT

    static QStringList rows(const FileListView& list) {
        QStringList texts;
        // rowText counts rows from 1, so the loop runs from 1 through rowCount inclusive; an empty
        // list yields an empty QStringList.
        for (int row = 1; row <= list.rowCount(); ++row)
            texts << list.rowText(row);
        return texts;
    }

    static void fill(FileListView& list, const QStringList& texts) {
        // Rows are appended one at a time in order, so row n holds texts[n - 1].
        for (const QString& text : texts)
            list.appendRow(text);
    }

    // The mouse slots need a list that is set up, sized and exposed, so that visualItemRect gives
    // real on-screen geometry. The key and drop slots use a list that is never shown.
    struct Shown {
        FileListView list;
        Shown() {
            list.setUpColumn();
            list.resize(520, 400);
            list.show();
            QVERIFY(QTest::qWaitForWindowExposed(&list));
        }
        QPoint centreOf(int row) {
            // Takes the same 1-based row number as rowText and turns it into the 0-based index
            // that topLevelItem expects. The centre is in viewport coordinates, which is where the
            // mouse events are sent.
            return list.visualItemRect(list.topLevelItem(row - 1)).center();
        }
    };

private slots:
    void columnAndToolTip() {
        FileListView list;
        list.setUpColumn();
        QCOMPARE(list.headerItem()->text(0), QStringLiteral("PDF File(s)"));
        // The list is never shown, so this width comes from setUpColumn and not from a laid-out
        // viewport.
        QCOMPARE(list.columnWidth(0), 467);
        QVERIFY(list.toolTip().startsWith(QStringLiteral("Drag and drop files here.")));
    }

    void deleteKeyRemovesTheSelectedRowUnlessBusy() {
        FileListView list;
        fill(list, {"a", "b", "c"});
        bool busy = true;
        // The lambda captures busy by reference, so setting busy later changes the answer without
        // another setBusyTest call.
        list.setBusyTest([&] { return busy; });
        // Index 1 is the second row, "b".
        list.setCurrentItem(list.topLevelItem(1));

        QTest::keyClick(&list, Qt::Key_Delete);
        QCOMPARE(rows(list), (QStringList{"a", "b", "c"}));
        // Clearing is refused while busy, just as Delete is: all three rows remain.
        list.clearRows();
        QCOMPARE(list.rowCount(), 3);

        busy = false;
        QTest::keyClick(&list, Qt::Key_Backspace);
        // Neither Backspace nor an ordinary letter removes a row; only Delete does.
        QTest::keyClick(&list, Qt::Key_X);
        QCOMPARE(list.rowCount(), 3);
        QTest::keyClick(&list, Qt::Key_Delete);
        QCOMPARE(rows(list), (QStringList{"a", "c"}));
        list.clearRows();
        QCOMPARE(list.rowCount(), 0);
        QTest::keyClick(&list, Qt::Key_Delete); // empty list: nothing happens
    }

    void doubleClickRemovesTheRow() {
        Shown shown;
        fill(shown.list, {"a", "b", "c"});
        // A double-click on the third row's centre removes "c", the row under the pointer.
        QTest::mouseDClick(shown.list.viewport(), Qt::LeftButton, {}, shown.centreOf(3));
        QCOMPARE(rows(shown.list), (QStringList{"a", "b"}));
    }

    void draggingRowTwoOntoRowFiveSwapsOnlyThoseTwo() {
        Shown shown;
        fill(shown.list, {"1", "2", "3", "4", "5", "6"});
        QTest::mousePress(shown.list.viewport(), Qt::LeftButton, {}, shown.centreOf(2));
        QTest::mouseMove(shown.list.viewport(), shown.centreOf(5));
        QTest::mouseRelease(shown.list.viewport(), Qt::LeftButton, {}, shown.centreOf(5));
        // Only rows 2 and 5 trade places; a move that inserted the row would have given 1, 3, 4,
        // 5, 2, 6 instead.
        QCOMPARE(rows(shown.list), (QStringList{"1", "5", "3", "4", "2", "6"}));
        QCOMPARE(shown.list.selectedRow(), 5); // the moved path stays selected
    }

    void removingTheDraggedRowEndsItsDrag() {
        Shown shown;
        fill(shown.list, {"1", "2", "3", "4"});
        QTest::mousePress(shown.list.viewport(), Qt::LeftButton, {}, shown.centreOf(2));
        // Delete while the button is still held removes row 2. The release then lands on row 3,
        // which now reads "4", and no swap follows because the pressed row is gone.
        QTest::keyClick(&shown.list, Qt::Key_Delete);
        QTest::mouseMove(shown.list.viewport(), shown.centreOf(3));
        QTest::mouseRelease(shown.list.viewport(), Qt::LeftButton, {}, shown.centreOf(3));
        QCOMPARE(rows(shown.list), (QStringList{"1", "3", "4"}));
    }

    void pressesAndDoubleClicksBesideTheRowsChangeNothing() {
        Shown shown;
        fill(shown.list, {"a", "b", "c"});
        // A point 100 pixels below the last row's centre, where no row is drawn.
        const QPoint beside(shown.centreOf(3).x(), shown.centreOf(3).y() + 100);
        // Row 1 is made current first, so a swap with it would show if a press on empty space
        // started a drag.
        QTest::mouseClick(shown.list.viewport(), Qt::LeftButton, {}, shown.centreOf(1));
        QTest::mousePress(shown.list.viewport(), Qt::LeftButton, {}, beside);
        QTest::mouseMove(shown.list.viewport(), shown.centreOf(3));
        QTest::mouseRelease(shown.list.viewport(), Qt::LeftButton, {}, shown.centreOf(3));
        QCOMPARE(rows(shown.list), (QStringList{"a", "b", "c"}));

        // The double-click on empty space leaves the current row "b" in place: removal needs a row
        // under the pointer.
        shown.list.setCurrentItem(shown.list.topLevelItem(1));
        QTest::mouseDClick(shown.list.viewport(), Qt::LeftButton, {}, beside);
        QCOMPARE(rows(shown.list), (QStringList{"a", "b", "c"}));
    }

    void equalTextsAreNotSwapped() {
        Shown shown;
        fill(shown.list, {"same", "other", "same"});
        QTest::mousePress(shown.list.viewport(), Qt::LeftButton, {}, shown.centreOf(1));
        QTest::mouseMove(shown.list.viewport(), shown.centreOf(3));
        // Rows 1 and 3 both read "same", so releasing one onto the other changes neither the order
        // nor the selected row.
        QTest::mouseRelease(shown.list.viewport(), Qt::LeftButton, {}, shown.centreOf(3));
        QCOMPARE(rows(shown.list), (QStringList{"same", "other", "same"}));
        QCOMPARE(shown.list.selectedRow(), 1);
    }

    void dropsAcceptOnlyFileLists() {
        QMimeData text;
        text.setText(QStringLiteral("just text"));
        // Plain text yields no paths at all.
        QVERIFY(droppedFilePaths(&text).isEmpty());

        QMimeData files;
        files.setUrls({QUrl::fromLocalFile("/tmp/b.pdf"), QUrl::fromLocalFile("/tmp/a b.txt"),
                       QUrl(QStringLiteral("https://example.org/x.pdf"))});
        // Only local-file URLs survive, in the order given, with the space in "a b.txt" kept as a
        // plain space; the web URL is dropped.
        QCOMPARE(droppedFilePaths(&files), (QStringList{"/tmp/b.pdf", "/tmp/a b.txt"}));

        FileListView list;
        QSignalSpy dropped(&list, &FileListView::pathsDropped);
        QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton,
                                Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &refused);
        // The drag is refused at the enter stage, and a drop of the same text emits no
        // pathsDropped.
        QVERIFY(!refused.isAccepted());
        QDropEvent textDrop(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &textDrop);
        QCOMPARE(dropped.count(), 0);

        QDragEnterEvent accepted(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton,
                                 Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &accepted);
        QVERIFY(accepted.isAccepted());
        QDropEvent fileDrop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &fileDrop);
        QCOMPARE(dropped.count(), 1);
        // The signal's first argument is the path list, holding two of the three URLs.
        QCOMPARE(dropped.first().first().toStringList().size(), 2);
    }

    void manyRowsAppendAndReadBack() {
        FileListView list;
        QStringList paths;
        for (int i = 0; i < 100000; ++i)
            paths << QStringLiteral("/docs/file%1.pdf").arg(i);
        // appendRows adds the whole list in one call rather than row by row.
        list.appendRows(paths);
        QCOMPARE(list.rowCount(), 100000);
        QCOMPARE(list.rowText(100000), QStringLiteral("/docs/file99999.pdf"));
        // Asking for one row past the end gives an empty QString rather than a failure.
        QCOMPARE(list.rowText(100001), QString());
    }
};

QTEST_MAIN(TestFileListView)
#include "test_file_list_view.moc"
