#pragma once

#include "RunInterfaces.h"

#include <QCursor>
#include <QTreeWidget>
#include <functional>
#include <optional>

// The list of input files: one column of full paths, rows numbered from 1. Rows leave by
// double-click or the Delete key and all at once by clearing, never while the window is
// busy; a row is moved by dragging it over the others; files and folders dropped from the
// desktop are handed on through pathsDropped().
class FileListView : public QTreeWidget, public FileRows {
    Q_OBJECT
public:
    explicit FileListView(QWidget* parent = nullptr);

    // The one "PDF File(s)" column. It fills the list and can be dragged wider than the
    // list to read long paths; rows too long for it lose their middle, and each row's
    // tooltip shows its whole path.
    void setUpColumn();

    void appendRow(const QString& path);
    void appendRows(const QStringList& paths);
    int rowCount() const override;
    QString rowText(int row) const override; // row from 1
    void setRowText(int row, const QString& text);
    int selectedRow() const; // 0 when none

    void removeSelectedRow();
    void clearRows();

    // The window is busy (shows the hourglass): removal and clearing are refused.
    void setBusyTest(std::function<bool()> isBusy) { isBusy_ = std::move(isBusy); }
    // The pointer reset every area of the window performs when the mouse moves over it.
    void setHoverReset(std::function<void()> reset) { hoverReset_ = std::move(reset); }

    // True while a folder scan fills the list.
    bool isScanning() const { return scanning_ > 0; }
    void beginScan() { ++scanning_; }
    void endScan() { --scanning_; }

    static QString toolTipText();

signals:
    void pathsDropped(const QStringList& paths);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    bool busy() const { return isBusy_ && isBusy_(); }
    void dragStep(const QPoint& position);
    const QCursor* dragCursor();
    int columnRoom() const;
    void fitColumn();
    void columnResized(int newSize);

    std::function<bool()> isBusy_;
    std::function<void()> hoverReset_;
    bool listMouseDown_ = false;
    QTreeWidgetItem* draggedItem_ = nullptr;
    int scanning_ = 0;
    std::optional<QCursor> dragCursor_;
    bool dragCursorLoaded_ = false;
    int widenedTo_ = 0;    // the width the user dragged the column to past the edge; 0: none
    bool fitting_ = false; // the column is being resized by fitColumn(), not by the user
};

// The local file paths a drag carries, in the order it lists them; empty when it carries
// no file list.
QStringList droppedFilePaths(const class QMimeData* data);
