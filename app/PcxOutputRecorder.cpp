#include "PcxOutputRecorder.h"

#include "PathUtils.h"
#include "Separator.h"

namespace {
// A plain function pointer cannot carry the recorder, so the wrappers reach it through this
// pointer.
PcxOutputRecorder* current = nullptr;
const QString kPcxPattern = QStringLiteral("*.pcx");
} // namespace

PcxOutputRecorder::PcxOutputRecorder(Listener onWritten) : onWritten_(std::move(onWritten)) {}

PcxOutputRecorder::~PcxOutputRecorder() {
    // Cleared only if this recorder is still the current one, so destroying an older recorder
    // leaves a newer one in place.
    if (current == this)
        current = nullptr;
}

template <Rasteriser RasteriserSet::*Member>
void PcxOutputRecorder::wrapped(const QString& source, RasteriserContext& ctx) {
    // With no live recorder, the wrapper does nothing and the source is not rendered at all.
    if (current)
        current->render(current->renderers_.*Member, source, ctx);
}

RasteriserSet PcxOutputRecorder::wrap(const RasteriserSet& renderers) {
    current = this;
    renderers_ = renderers;
    RasteriserSet set;
    // Entries that are null in the given set stay null, so the run still sees which methods are
    // missing.
    set.acrobat = renderers.acrobat ? &wrapped<&RasteriserSet::acrobat> : nullptr;
    set.ghostscript = renderers.ghostscript ? &wrapped<&RasteriserSet::ghostscript> : nullptr;
    set.blackWhite = renderers.blackWhite ? &wrapped<&RasteriserSet::blackWhite> : nullptr;
    set.gflax = renderers.gflax ? &wrapped<&RasteriserSet::gflax> : nullptr;
    return set;
}

PcxOutputRecorder::Stamps PcxOutputRecorder::pcxStamps(const QString& folder) {
    Stamps stamps;
    for (const QString& name : ListFiles(folder, kPcxPattern))
        stamps.insert(name, PageImageSnapshot::stampOf(folder + name));
    return stamps;
}

void PcxOutputRecorder::render(Rasteriser renderer, const QString& source, RasteriserContext& ctx) {
    finish();
    open_ = true;
    ++rendered_;
    // The trailing separator lets folder_ + name form a full path, since ListFiles gives bare
    // names.
    folder_ = platform::withTrailingSeparator(ctx.state.outputFolder);
    before_ = pcxStamps(folder_);
    renderer(source, ctx);
}

void PcxOutputRecorder::finish() {
    if (!open_)
        return;
    open_ = false;
    bool any = false;
    // ListFiles gives the names sorted, so the pages come in order.
    for (const QString& name : ListFiles(folder_, kPcxPattern)) {
        const PageImageSnapshot::FileStamp now = PageImageSnapshot::stampOf(folder_ + name);
        const auto then = before_.constFind(name);
        // Files whose stamp is not valid are skipped. So is a file that was in the snapshot with
        // the same stamp: the source left it alone. If a1.pcx existed and a2.pcx is new, only
        // a2.pcx is reported, unless a1.pcx was rewritten too.
        if (!now.valid || (then != before_.cend() && *then == now))
            continue;
        any = true;
        if (onWritten_)
            onWritten_(folder_ + name);
    }
    // Counts sources, not files: a source that wrote five pages adds one.
    if (any)
        ++withPcx_;
}
