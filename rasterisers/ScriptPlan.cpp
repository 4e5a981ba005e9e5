/*
 * Groups a document's pages by the script settings they need and turns each group into a
 * ScriptPlan of environment entries, resolutions and the password. settingsFor derives a page's
 * box, resolution and size from its page boxes and the output choices. scriptPlans keeps one plan
 * per distinct setting, in the order each setting is first seen. writePasswordFile stores the
 * password for the script to read.
 */
#include "ScriptPlan.h"

#include "RenderResolution.h"
#include "RuntimeError.h"

#include <QFile>

#include <map>
#include <tuple>

namespace {

QString number(double value) {
    return QString::number(value, 'g', 10);
}

QString dpiText(const DpiPair& dpi) {
    // Equal axes give one number ("150"), unequal ones "204x196", the two forms resolutionAxes
    // reads back.
    return dpi.across == dpi.down ? number(dpi.across)
                                  : number(dpi.across) + QLatin1Char('x') + number(dpi.down);
}

// The settings one page needs.
struct PageSettings {
    QString box;
    QString resolution; // empty: the script's own (RASTRELLE_RESOLUTION as set for the run)
    QString size;       // empty: the page's own at the resolution
    DpiPair header;
    DpiPair render;
    // Header and render are left out of the order, so pages with equal box, resolution and size
    // share one plan and that plan keeps the first page's header and render.
    bool operator<(const PageSettings& other) const {
        return std::tie(box, resolution, size) <
               std::tie(other.box, other.resolution, other.size);
    }
};

PageSettings settingsFor(const components::PageBoxes* page, const OutputChoices& output) {
    PageSettings settings;
    // A page box standing for Crop or Media overrides the output's chosen box; any other value, or
    // no page, uses the output's box.
    const PageBox box = page && (page->standsFor == PageBox::Crop || page->standsFor == PageBox::Media)
                            ? page->standsFor
                            : output.box;
    settings.box = pageBoxWord(box);
    if (!page)
        return settings;
    const DpiPair base = [] {
        const RenderDpi dpi = resolutionAxesFromEnvironment(kDefaultDpi);
        return DpiPair{dpi.across, dpi.down};
    }();
    if (output.sized()) {
        const PageGeometry geometry = pageGeometry(page->shown(), output);
        settings.resolution = dpiText(geometry.render);
        settings.render = geometry.render;
        settings.size = QStringLiteral("%1x%2").arg(geometry.width).arg(geometry.height);
        if (output.resolution.isEmpty())
            settings.header = geometry.header;
    } else if (turnsQuarter(page->shown(), output) && base.across != base.down) {
        // Turned a quarter once rendered: the resolutions are right once turned.
        settings.render = {base.down, base.across};
        // With a run resolution of 204x196, a quarter-turned page renders at 196 across and 204
        // down, passed as "196x204".
        settings.resolution = dpiText(settings.render);
    }
    return settings;
}

} // namespace

QString passwordFileVariable() {
    return QStringLiteral("RASTRELLE_PASSWORD_FILE");
}

std::vector<ScriptPlan> scriptPlans(const DocumentAccess& access, const OutputChoices& output) {
    std::vector<PageSettings> settings;
    std::vector<ScriptPlan> plans;
    std::map<PageSettings, size_t> planOf;
    // Plans are found by index, because push_back may move the plans already in the vector.
    const auto planFor = [&](const PageSettings& page) -> ScriptPlan& {
        const auto found = planOf.find(page);
        if (found != planOf.end())
            return plans[found->second];
        ScriptPlan plan;
        plan.environment << QStringLiteral("RASTRELLE_BOX=") + page.box;
        if (!page.resolution.isEmpty())
            plan.environment << resolutionVariable() + QLatin1Char('=') + page.resolution;
        if (!page.size.isEmpty())
            plan.environment << QStringLiteral("RASTRELLE_SIZE=") + page.size;
        if (!output.annotations)
            plan.environment << QStringLiteral("RASTRELLE_ANNOTATIONS=no");
        plan.header = page.header;
        plan.render = page.render;
        plan.password = access.password;
        planOf[page] = plans.size();
        plans.push_back(plan);
        return plans.back();
    };
    // With unknown pages there is one plan with the output box and an empty page list, which
    // stands for every page.
    if (access.pages.empty()) {
        planFor(settingsFor(nullptr, output));
        return plans;
    }
    for (size_t i = 0; i < access.pages.size(); ++i)
        planFor(settingsFor(&access.pages[i], output))
            .pages.push_back(access.firstPage + int(i));
    // A single group covers every page, so its list is cleared and the script is not restricted to
    // a list.
    if (plans.size() == 1)
        plans.front().pages.clear();
    return plans;
}

void writePasswordFile(const QString& path, const QByteArray& password) {
    QFile file(path);
    // The earlier file is removed so that NewOnly can create a fresh one readable and writable by
    // its owner alone.
    QFile::remove(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw platform::RuntimeError(platform::ErrPathFileAccess,
                                     QStringLiteral("cannot write ") + path);
    // Hexadecimal keeps any byte of the password from ending the PostScript string early.
    QByteArray text = QByteArrayLiteral("/PDFPassword <") + password.toHex() +
                      QByteArrayLiteral("> def\n");
    const bool written = file.write(text) == text.size();
    text.fill('\0');
    file.close();
    if (!written)
        throw platform::RuntimeError(platform::ErrPathFileAccess,
                                     QStringLiteral("cannot write ") + path);
}
