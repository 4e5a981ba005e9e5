#pragma once

#include <QString>

#include <memory>

// A folder private to one run of the program: created anew (mode 0700, under a name no
// other run can take), holding the run's page images and the renderers' working copies,
// and removed with everything in it when the run ends. It records which program owns it,
// so that a later start can tell the folder of a run that was killed and clear it up.
class RunFolder {
public:
    // Creates a folder in `parent`. Raises RuntimeError when that is impossible.
    static std::unique_ptr<RunFolder> create(const QString& parent);
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // Ends in the separator.
    const QString& path() const { return path_; }
    // A subfolder of the run folder, created when missing; ends in the separator.
    QString subfolder(const QString& name) const;

    // Removes the folders of every run of this program that is still open (for an exit
    // that will not unwind, like the end on a signal).
    static void removeAllOpen();

    // Clears up after runs in `parent` whose program is gone (killed, crashed): ends
    // whatever still works in their folders and removes the folders. Folders of running
    // programs are left alone.
    static void clearAbandoned(const QString& parent);

private:
    explicit RunFolder(QString path);
    QString path_;
};
