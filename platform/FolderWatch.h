#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace platform {

// Tells when something changes in one folder (a file appears, is removed or renamed), for
// as long as it lives. Every watch of the program shares one watcher of the system, made
// once and kept: closing a system watcher makes the caller wait for a grace period of the
// kernel, a millisecond or two and at times fifteen, which a run of many documents would
// otherwise spend idle once per document.
class FolderWatch : public QObject {
    Q_OBJECT

public:
    explicit FolderWatch(const QString& folder, QObject* parent = nullptr);
    ~FolderWatch() override;

    // False when the folder cannot be watched (missing, or the system refused).
    bool watching() const { return watching_; }

signals:
    void changed();

private:
    QString folder_;
    bool watching_ = false;
    QPointer<QObject> watcher_; // the shared watcher this watch is counted in
};

} // namespace platform
