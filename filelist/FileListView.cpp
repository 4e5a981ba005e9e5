#include "FileListView.h"

#include "CursorFile.h"
#include "Environment.h"
#include "NativeNames.h"
#include "Separator.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <algorithm>

namespace {

// A row: its text is the path, and its tooltip shows that path whole, whatever the row
// does to fit it in.
class PathRow : public QTreeWidgetItem {
public:
    explicit PathRow(const QString& path) : QTreeWidgetItem(QStringList{path}) {}
    QVariant data(int column, int role) const override {
        if (role == Qt::ToolTipRole)
            return text(column);
        return QTreeWidgetItem::data(column, role);
    }
};

} // namespace

FileListView::FileListView(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(1);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::DropOnly);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A long path loses its middle, so the file name at its end stays readable.
    setTextElideMode(Qt::ElideMiddle);
    setToolTip(toolTipText());
    setHeaderHidden(true);
    connect(header(), &QHeaderView::sectionResized, this,
            [this](int, int, int newSize) { columnResized(newSize); });
}

QString FileListView::toolTipText() {
    return QStringLiteral("Drag and drop files here. Double-click item to remove it. Move | line "
                          "to right and out of window to reveal full names.");
}

void FileListView::setUpColumn() {
    setHeaderHidden(false);
    setHeaderLabels({QStringLiteral("PDF File(s)")});
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Interactive);
    widenedTo_ = 0;
    fitColumn();
}

int FileListView::columnRoom() const {
    return viewport()->width();
}

// The column reaches the list's right edge, or further where the user dragged it.
void FileListView::fitColumn() {
    const int width = std::max(columnRoom(), widenedTo_);
    if (columnWidth(0) == width)
        return;
    fitting_ = true;
    setColumnWidth(0, width);
    fitting_ = false;
}

void FileListView::columnResized(int newSize) {
    if (fitting_)
        return;
    // The user moved the divider: past the edge the column stays where it was put; short
    // of the edge it fills the list again.
    widenedTo_ = newSize > columnRoom() ? newSize : 0;
    fitColumn();
}

bool FileListView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize)
        fitColumn();
    return QTreeWidget::viewportEvent(event);
}

void FileListView::appendRow(const QString& path) {
    addTopLevelItem(new PathRow(path));
}

void FileListView::appendRows(const QStringList& paths) {
    QList<QTreeWidgetItem*> items;
    items.reserve(paths.size());
    for (const QString& path : paths)
        items.append(new PathRow(path));
    addTopLevelItems(items);
}

int FileListView::rowCount() const {
    return topLevelItemCount();
}

QString FileListView::rowText(int row) const {
    const QTreeWidgetItem* item = topLevelItem(row - 1);
    return item ? item->text(0) : QString();
}

void FileListView::setRowText(int row, const QString& text) {
    if (QTreeWidgetItem* item = topLevelItem(row - 1))
        item->setText(0, text);
}

int FileListView::selectedRow() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? 0 : indexOfTopLevelItem(selected.first()) + 1;
}

void FileListView::removeSelectedRow() {
    if (busy() || rowCount() == 0)
        return;
    const int row = selectedRow();
    if (row <= 0)
        return;
    QTreeWidgetItem* removed = takeTopLevelItem(row - 1);
    if (removed == draggedItem_)
        draggedItem_ = nullptr; // a drag in progress loses its row
    delete removed;
}

void FileListView::clearRows() {
    if (busy())
        return;
    draggedItem_ = nullptr;
    clear();
}

// The drag pointer from drag.ico beside the program, read on the first drag only; none
// when the file is missing or unreadable.
const QCursor* FileListView::dragCursor() {
    if (!dragCursorLoaded_) {
        dragCursorLoaded_ = true;
        const QString icon =
            platform::joinPath(platform::applicationFolder(), QStringLiteral("drag.ico"));
        QCursor cursor;
        if (platform::loadCursorFile(icon, cursor))
            dragCursor_ = cursor;
    }
    return dragCursor_ ? &*dragCursor_ : nullptr;
}

void FileListView::mousePressEvent(QMouseEvent* event) {
    listMouseDown_ = true;
    QTreeWidget::mousePressEvent(event);
    // Clicking a row starts moving it: the list shows the drag pointer.
    if (QTreeWidgetItem* item = itemAt(event->position().toPoint())) {
        if (const QCursor* cursor = dragCursor())
            viewport()->setCursor(*cursor);
        draggedItem_ = selectedItems().isEmpty() ? item : selectedItems().first();
    } else {
        draggedItem_ = nullptr; // a press beside the rows moves nothing
    }
}

void FileListView::mouseMoveEvent(QMouseEvent* event) {
    if (hoverReset_)
        hoverReset_();
    // A release the list never saw (a box took it) ends the drag as well.
    if (event->buttons() == Qt::NoButton)
        listMouseDown_ = false;
    if (!listMouseDown_) {
        QTreeWidget::mouseMoveEvent(event);
        return;
    }
    dragStep(event->position().toPoint());
}

// One step of moving a row: the dragged text swaps places with the row under the mouse.
void FileListView::dragStep(const QPoint& position) {
    QTreeWidgetItem* under = itemAt(position);
    if (!under || !draggedItem_ || under->text(0) == draggedItem_->text(0))
        return;
    const QString moved = draggedItem_->text(0);
    draggedItem_->setText(0, under->text(0));
    under->setText(0, moved);
    setCurrentItem(under);
    under->setSelected(true);
    draggedItem_ = under;
    // Bring the next row into view near the edges so a drag can travel past them.
    const int row = indexOfTopLevelItem(under);
    const int edge = visualItemRect(under).height();
    if (position.y() < edge && row > 0)
        scrollToItem(topLevelItem(row - 1));
    else if (position.y() > viewport()->height() - edge && row + 1 < rowCount())
        scrollToItem(topLevelItem(row + 1));
}

void FileListView::mouseReleaseEvent(QMouseEvent* event) {
    listMouseDown_ = false;
    draggedItem_ = nullptr;
    viewport()->unsetCursor();
    QTreeWidget::mouseReleaseEvent(event);
}

void FileListView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeWidget::mouseDoubleClickEvent(event);
    // Only a double-click on a row removes it; one beside the rows leaves the list alone.
    if (itemAt(event->position().toPoint()))
        removeSelectedRow();
}

void FileListView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        removeSelectedRow();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

QStringList droppedFilePaths(const QMimeData* data) {
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths << QDir::toNativeSeparators(platform::localFileOf(url));
    }
    return paths;
}

void FileListView::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
}

// Only a file list may be dropped; anything else shows the no-drop pointer.
void FileListView::dragMoveEvent(QDragMoveEvent* event) {
    if (droppedFilePaths(event->mimeData()).isEmpty()) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    // The list only names the files: a drop is always a copy, never a move.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void FileListView::dropEvent(QDropEvent* event) {
    const QStringList paths = droppedFilePaths(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit pathsDropped(paths);
}

// The meta-object code, compiled with this file rather than on its own.
#include "moc_FileListView.cpp"
