#pragma once

#include "DesktopShell.h"
#include "RunInterfaces.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// Shared fakes and file helpers of the engine tests.
namespace enginetest {

// The system shell, spelled with the platform's separator.
QString binSh();
// folder + separator + name.
QString pathIn(const QString& folder, const QString& name);
// Writes a shell script ("#!" + binSh() + "\n" + body), runnable by the owner only.
void writeScript(const QString& path, const QString& body);
// Writes a small JPEG image.
bool writeJpeg(const QString& path, int width = 24, int height = 16);
QByteArray readAll(const QString& path);
// True once the process has ended (gone, or only waiting to be reaped).
bool processIsGone(qint64 pid);
void writeBytes(const QString& path, const QByteArray& bytes);

// Takes web addresses and paths without opening anything.
class FakeDesktopShell : public platform::DesktopShell {
public:
    bool openUrl(const QString& url) override;
    bool openPath(const QString& path) override;
    QStringList urls;
    QStringList paths;
    bool succeed = true;
};

// Installs a fake desktop for the lifetime of the object.
class DesktopShellOverride {
public:
    DesktopShellOverride() { platform::setDesktopShell(&shell); }
    ~DesktopShellOverride() { platform::setDesktopShell(nullptr); }
    FakeDesktopShell shell;
};

// A bar that records every value and text it is given.
class RecordingBar : public ProgressDisplay {
public:
    double progressValue() const override { return value; }
    void setProgressValue(double percent) override;
    QString progressText() const override { return text; }
    void setProgressText(const QString& newText) override;
    double value = 0;
    QString text;
    QVector<double> values;
    QStringList texts;
};

// Makes chosen calls of the fakes fail: "setPointer#2" raises a runtime error on the
// second call of setPointer, "rowText" on the first call of rowText.
class FaultPlan {
public:
    QString failing; // empty: nothing fails
    void touch(const char* call) const;

private:
    mutable QHash<QString, int> calls_;
};

class RecordingFeedback : public RunFeedback {
public:
    double progressValue() const override { return bar.value; }
    void setProgressValue(double percent) override {
        touch("setProgressValue");
        bar.setProgressValue(percent);
    }
    QString progressText() const override { return bar.text; }
    void setProgressText(const QString& text) override {
        touch("setProgressText");
        bar.setProgressText(text);
    }
    platform::PointerKind pointer() const override { return pointerKind; }
    void setPointer(platform::PointerKind kind) override;
    void showMessage(const QString& text) override {
        touch("showMessage");
        messages << text;
    }
    void processEvents() override;
    void showErrorBox(const QString& text) override { errorBoxes << text; }

    void touch(const char* call) const {
        if (faults)
            faults->touch(call);
    }
    const FaultPlan* faults = nullptr;

    RecordingBar bar;
    platform::PointerKind pointerKind = platform::PointerKind::Default;
    QVector<platform::PointerKind> pointers;
    QStringList messages;
    QStringList errorBoxes;
};

class FakeRows : public FileRows {
public:
    int rowCount() const override { return int(rows.size()); }
    QString rowText(int row) const override {
        if (faults)
            faults->touch("rowText");
        return rows.at(row - 1);
    }
    QStringList rows;
    const FaultPlan* faults = nullptr;
};

} // namespace enginetest
