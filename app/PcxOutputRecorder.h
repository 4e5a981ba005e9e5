#pragma once

#include "ConversionRun.h"
#include "PageImageSnapshot.h"

#include <QHash>
#include <QString>
#include <functional>

// Finds the PCX files each source of a run gave. It stands between the run and its
// renderers: just before a source is rendered it notes the output folder and the PCX
// files there; when the next source comes, or the run is over, the PCX files that are new
// or rewritten since then are that source's. The run converts one source completely
// before it renders the next, so sources sharing a folder are told apart.
class PcxOutputRecorder {
public:
    using Listener = std::function<void(const QString& pcxPath)>;

    explicit PcxOutputRecorder(Listener onWritten);
    ~PcxOutputRecorder();
    PcxOutputRecorder(const PcxOutputRecorder&) = delete;
    PcxOutputRecorder& operator=(const PcxOutputRecorder&) = delete;

    // The renderers, each wrapped to report to this recorder (null ones stay null). The
    // wrapped set reports to the recorder that wrapped last, while it lives.
    RasteriserSet wrap(const RasteriserSet& renderers);

    // Closes the last source; call once the run is over.
    void finish();

    int sourcesRendered() const { return rendered_; }
    int sourcesWithPcx() const { return withPcx_; }

private:
    using Stamps = QHash<QString, PageImageSnapshot::FileStamp>;
    static Stamps pcxStamps(const QString& folder);
    void render(Rasteriser renderer, const QString& source, RasteriserContext& ctx);
    template <Rasteriser RasteriserSet::*Member>
    static void wrapped(const QString& source, RasteriserContext& ctx);

    Listener onWritten_;
    RasteriserSet renderers_;
    bool open_ = false; // a source was rendered and is not closed yet
    QString folder_;    // its output folder, ending in the separator
    Stamps before_;     // the folder's PCX files before it was rendered
    int rendered_ = 0;
    int withPcx_ = 0;
};
