// The list control: removing rows, clearing, moving a row by dragging, accepting drops.
#include "FileListView.h"
#include "NativeNames.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QMimeData>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QToolTip>
#include <QUrl>

// Each slot makes its own list; only the mouse and layout slots show theirs, through Shown.
class TestFileListView : public QObject {
    Q_OBJECT

    static QStringList rows(const FileListView& list) {
        QStringList texts;
        // rowText is 1-based, so the loop runs through rowCount inclusive; an empty list gives an
        // empty QStringList.
        for (int row = 1; row <= list.rowCount(); ++row)
            texts << list.rowText(row);
        return texts;
    }

    static void fill(FileListView& list, const QStringList& texts) {
        // Appends in order, so row n holds texts[n - 1].
        for (const QString& text : texts)
            list.appendRow(text);
    }

    // Sets up the column, sizes the list to 520 by 400 and waits until it is exposed, so that
    // geometry, scroll bars and tooltips behave as they do on screen.
    struct Shown {
        FileListView list;
        Shown() {
            list.setUpColumn();
            list.resize(520, 400);
            list.show();
            QVERIFY(QTest::qWaitForWindowExposed(&list));
        }
        QPoint centreOf(int row) {
            // Takes a 1-based row, as rowText does, and returns the centre of topLevelItem(row -
            // 1) in viewport coordinates, where the mouse events go.
            return list.visualItemRect(list.topLevelItem(row - 1)).center();
        }
    };

private slots:
    void columnAndToolTip() {
        Shown shown;
        QCOMPARE(shown.list.headerItem()->text(0), QStringLiteral("PDF File(s)"));
        // The column reaches the list's right edge, and nothing scrolls sideways.
        QCOMPARE(shown.list.columnWidth(0), shown.list.viewport()->width());
        // With the column exactly as wide as the viewport, there is nothing to scroll sideways.
        QVERIFY(!shown.list.horizontalScrollBar()->isVisible());
        QVERIFY(shown.list.toolTip().startsWith(QStringLiteral("Drag and drop files here.")));
    }

    // Dragging the divider past the list's edge widens the column to read long paths; a
    // column dragged short of the edge fills the list again, also when a scroll bar comes.
    void dividerWidensTheColumnOnlyPastTheEdge() {
        Shown shown;
        // Mouse events go to the header's viewport, where the section's right divider sits.
        QWidget* header = shown.list.header()->viewport();
        const int edge = shown.list.viewport()->width();
        // Half the header's height lands in the header's middle.
        const int y = shown.list.header()->height() / 2;
        // Pressing one pixel inside the right edge grabs the divider. Moving 200 pixels right,
        // from edge - 1 to edge + 199, makes the column edge + 200 wide.
        QTest::mousePress(header, Qt::LeftButton, {}, QPoint(edge - 1, y));
        QTest::mouseMove(header, QPoint(edge + 199, y));
        QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(edge + 199, y));
        QCOMPARE(shown.list.columnWidth(0), edge + 200);
        // QTRY_VERIFY waits, since the scroll bar shows only once the layout has been updated.
        QTRY_VERIFY(shown.list.horizontalScrollBar()->isVisible());

        QStringList many;
        for (int i = 0; i < 50; ++i)
            many << QStringLiteral("/docs/%1.pdf").arg(i);
        shown.list.appendRows(many);
        // Fifty rows bring a vertical scroll bar, which takes width from the viewport; a column
        // already past the edge keeps its width.
        QTRY_VERIFY(shown.list.verticalScrollBar()->isVisible());
        QCOMPARE(shown.list.columnWidth(0), edge + 200);

        const int wide = edge + 200;
        QTest::mousePress(header, Qt::LeftButton, {}, QPoint(wide - 1, y));
        // The divider moves 399 pixels left, to edge - 200. That is short even of the narrowed
        // edge, so the column fills the viewport instead of staying edge - 199 wide.
        QTest::mouseMove(header, QPoint(wide - 400, y));
        QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(wide - 400, y));
        QTRY_VERIFY(!shown.list.horizontalScrollBar()->isVisible());
        QCOMPARE(shown.list.columnWidth(0), shown.list.viewport()->width());
        QVERIFY(shown.list.viewport()->width() < edge); // the vertical bar took its room
    }

    // A path too long for its row loses its middle, so the file name stays readable; the
    // row's tooltip shows the whole path and follows it when rows are moved.
    void longPathsKeepTheirFileName() {
        Shown shown;
        QString folder = QStringLiteral("/home/user");
        // Repeating the folder name grows the path past 300 characters.
        while (folder.size() < 300)
            folder += QStringLiteral("/a rather long folder name");
        const QString longPath = folder + QStringLiteral("/quarterly-report.pdf");
        fill(shown.list, {longPath, "/short.pdf"});

        const QRect row = shown.list.visualItemRect(shown.list.topLevelItem(0));
        // Elides with the list's own font, elide mode and row width, which reproduces the text the
        // row draws.
        const QString shownText =
            shown.list.fontMetrics().elidedText(longPath, shown.list.textElideMode(), row.width());
        QVERIFY(shownText != longPath);
        QVERIFY(shownText.endsWith(QStringLiteral("quarterly-report.pdf")));
        // Both ends survive, so the cut falls in the middle.
        QVERIFY(shownText.startsWith(QStringLiteral("/home/user")));

        // The help event carries the row centre in local and global coordinates; QTRY_COMPARE
        // waits for the tooltip to appear.
        QHelpEvent overRow(QEvent::ToolTip, row.center(),
                           shown.list.viewport()->mapToGlobal(row.center()));
        QApplication::sendEvent(shown.list.viewport(), &overRow);
        QTRY_COMPARE(QToolTip::text(), longPath);

        QTest::mousePress(shown.list.viewport(), Qt::LeftButton, {}, shown.centreOf(1));
        QTest::mouseMove(shown.list.viewport(), shown.centreOf(2));
        QTest::mouseRelease(shown.list.viewport(), Qt::LeftButton, {}, shown.centreOf(2));
        // The tooltips change places along with the texts, so each tooltip belongs to its path,
        // not to a row position.
        QCOMPARE(shown.list.topLevelItem(0)->toolTip(0), QStringLiteral("/short.pdf"));
        QCOMPARE(shown.list.topLevelItem(1)->toolTip(0), longPath);
    }

    void deleteKeyRemovesTheSelectedRowUnlessBusy() {
        FileListView list;
        fill(list, {"a", "b", "c"});
        bool busy = true;
        // busy is captured by reference, so flipping it later changes what the list sees without a
        // new setBusyTest call.
        list.setBusyTest([&] { return busy; });
        // Index 1 makes "b", the second row, current.
        list.setCurrentItem(list.topLevelItem(1));

        QTest::keyClick(&list, Qt::Key_Delete);
        QCOMPARE(rows(list), (QStringList{"a", "b", "c"}));
        // clearRows is refused while busy as well, leaving three rows.
        list.clearRows();
        QCOMPARE(list.rowCount(), 3);

        busy = false;
        QTest::keyClick(&list, Qt::Key_Backspace);
        // Backspace and a letter key remove nothing; only Delete does.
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
        // The double-click removes "c", the row under the pointer.
        QTest::mouseDClick(shown.list.viewport(), Qt::LeftButton, {}, shown.centreOf(3));
        QCOMPARE(rows(shown.list), (QStringList{"a", "b"}));
    }

    void draggingRowTwoOntoRowFiveSwapsOnlyThoseTwo() {
        Shown shown;
        fill(shown.list, {"1", "2", "3", "4", "5", "6"});
        QTest::mousePress(shown.list.viewport(), Qt::LeftButton, {}, shown.centreOf(2));
        QTest::mouseMove(shown.list.viewport(), shown.centreOf(5));
        QTest::mouseRelease(shown.list.viewport(), Qt::LeftButton, {}, shown.centreOf(5));
        // Only rows 2 and 5 exchange places; an inserting move would have produced 1, 3, 4, 5, 2,
        // 6.
        QCOMPARE(rows(shown.list), (QStringList{"1", "5", "3", "4", "2", "6"}));
        QCOMPARE(shown.list.selectedRow(), 5); // the moved path stays selected
    }

    void removingTheDraggedRowEndsItsDrag() {
        Shown shown;
        fill(shown.list, {"1", "2", "3", "4"});
        QTest::mousePress(shown.list.viewport(), Qt::LeftButton, {}, shown.centreOf(2));
        // Delete with the button still held removes row 2, so the later release on row 3, now "4",
        // swaps nothing.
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
        // Making row 1 current first means a press on empty space that started a drag would swap
        // it with row 3.
        QTest::mouseClick(shown.list.viewport(), Qt::LeftButton, {}, shown.centreOf(1));
        QTest::mousePress(shown.list.viewport(), Qt::LeftButton, {}, beside);
        QTest::mouseMove(shown.list.viewport(), shown.centreOf(3));
        QTest::mouseRelease(shown.list.viewport(), Qt::LeftButton, {}, shown.centreOf(3));
        QCOMPARE(rows(shown.list), (QStringList{"a", "b", "c"}));

        shown.list.setCurrentItem(shown.list.topLevelItem(1));
        // With "b" current, a double-click on empty space removes nothing; removal needs a row
        // under the pointer.
        QTest::mouseDClick(shown.list.viewport(), Qt::LeftButton, {}, beside);
        QCOMPARE(rows(shown.list), (QStringList{"a", "b", "c"}));
    }

    void equalTextsAreNotSwapped() {
        Shown shown;
        fill(shown.list, {"same", "other", "same"});
        QTest::mousePress(shown.list.viewport(), Qt::LeftButton, {}, shown.centreOf(1));
        QTest::mouseMove(shown.list.viewport(), shown.centreOf(3));
        QTest::mouseRelease(shown.list.viewport(), Qt::LeftButton, {}, shown.centreOf(3));
        // Both ends of the drag read "same", so the order stays and row 1 remains selected.
        QCOMPARE(rows(shown.list), (QStringList{"same", "other", "same"}));
        QCOMPARE(shown.list.selectedRow(), 1);
    }

    void dropsAcceptOnlyFileLists() {
        QMimeData text;
        text.setText(QStringLiteral("just text"));
        // Plain text yields no paths.
        QVERIFY(droppedFilePaths(&text).isEmpty());

        QMimeData files;
        files.setUrls({QUrl::fromLocalFile("/tmp/b.pdf"), QUrl::fromLocalFile("/tmp/a b.txt"),
                       QUrl(QStringLiteral("https://example.org/x.pdf"))});
        // Only local-file URLs are kept, in the order given, with the space left plain; the web
        // URL is dropped.
        QCOMPARE(droppedFilePaths(&files), (QStringList{"/tmp/b.pdf", "/tmp/a b.txt"}));

        // A file manager spells a name that is not valid UTF-8 by its bytes: they are kept.
        QMimeData latin;
        // The data is set as raw text/uri-list rather than through setUrls, so droppedFilePaths
        // sees the escaped bytes themselves.
        latin.setData(QStringLiteral("text/uri-list"), "file:///tmp/caf%E9%20x.pdf\r\n");
        const QStringList latinPaths = droppedFilePaths(&latin);
        QCOMPARE(latinPaths.size(), 1);
        // Encoding the path back gives the original bytes, with the escaped space turned into a
        // plain space.
        QCOMPARE(platform::encodeFileName(latinPaths[0]), QByteArray("/tmp/caf\xe9 x.pdf"));

        FileListView list;
        QSignalSpy dropped(&list, &FileListView::pathsDropped);
        QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton,
                                Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &refused);
        // Text is refused at the enter stage, and a drop of it emits nothing.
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
        // The first signal argument is the list of the two local paths.
        QCOMPARE(dropped.first().first().toStringList().size(), 2);
    }

    void manyRowsAppendAndReadBack() {
        FileListView list;
        QStringList paths;
        for (int i = 0; i < 100000; ++i)
            paths << QStringLiteral("/docs/file%1.pdf").arg(i);
        list.appendRows(paths);
        QCOMPARE(list.rowCount(), 100000);
        QCOMPARE(list.rowText(100000), QStringLiteral("/docs/file99999.pdf"));
        // Reading one row past the end gives an empty QString rather than a failure.
        QCOMPARE(list.rowText(100001), QString());
    }
};

QTEST_MAIN(TestFileListView)
#include "tst_file_list_view.moc"
