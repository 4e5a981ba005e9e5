#include "ConversionRun.h"

#include "ConverterFile.h"
#include "Environment.h"
#include "PathUtils.h"
#include "ProcessRunner.h"
#include "Separator.h"

#include <QFile>

using platform::ErrorTrap;
using platform::PointerKind;

namespace {

const QString kPageImagePattern = QStringLiteral("*.jpg");
const QString kIdleBarText = QStringLiteral("Progress Bar");

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Deletes one page image. A name with wildcard characters is removed by itself, so that
// it can never take a user's file with it.
void deletePageImage(const QString& path, const QString& name) {
    if (name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?')))
        QFile::remove(path);
    else
        DeleteFiles(path);
}

} // namespace

ConversionRun::ConversionRun(FileRows& rows, const RunChoices& choices, RunFeedback& feedback,
                             RasteriserSet rasterisers)
    : rows_(rows), choices_(choices), feedback_(feedback), rasterisers_(rasterisers) {}

QStringList ConversionRun::converterArguments(const QString& outputFolder, const QString& pcxName,
                                              const QString& imageName) {
    return {QStringLiteral("-out"),
            QStringLiteral("pcx"),
            QStringLiteral("-c"),
            QStringLiteral("1"),
            QStringLiteral("-o"),
            outputFolder + pcxName,
            CollapseBackslashes(outputFolder + platform::separator() + imageName)};
}

QString ConversionRun::converterCommandLine(const QString& converterPath,
                                            const QStringList& arguments) {
    QString line = quoted(converterPath) + QStringLiteral(" -out pcx -c 1 -o");
    for (int i = 5; i < arguments.size(); ++i)
        line += QLatin1Char(' ') + quoted(arguments[i]);
    return line;
}

QString ConversionRun::pcxNameFor(const QString& imageName) {
    // Any letter case: "page.JPG" must not become the converter's output and input at once.
    if (imageName.endsWith(QStringLiteral(".jpg"), Qt::CaseInsensitive))
        return imageName.left(imageName.size() - 4) + QStringLiteral(".pcx");
    return imageName + QStringLiteral(".pcx");
}

void ConversionRun::start() {
    // A click while a run is waiting (the window stays responsive) does nothing.
    if (converting_) // 100
        return;
    ErrorTrap trap(ErrorTrap::tagFor(QStringLiteral("Form1"), QStringLiteral("PushButton2_Click")),
                   feedback_);
    converting_ = true; // 102

    if (trap.test(104, [&] { return rows_.rowCount() == 0; })) {
        trap.step(188, [&] { feedback_.showMessage(QStringLiteral("No files added.")); });
    } else if (!trap.test(106, [&] {
                   return FolderExists(choices_.outputFolderText()) ||
                          choices_.saveBesideSourceSelected();
               })) {
        trap.step(186, [&] {
            feedback_.showMessage(
                QStringLiteral("Folder does not exist. Please select another folder."));
        });
    } else {
        prepare(trap);
        int rowCount = 0;
        trap.step(118, [&] { rowCount = rows_.rowCount(); });
        for (int row = 1; row <= rowCount; ++row)
            convertFile(row, rowCount, trap);
        finish(trap);
    }
    converting_ = false; // 190
}

void ConversionRun::prepare(ErrorTrap& trap) {
    converterReady_ = false;
    QByteArray converterBytes;
    trap.step(108, [&] { feedback_.setPointer(PointerKind::Hourglass); });
    // (110) No renderer leaves page images in TEMP itself, so nothing is cleared there: in a
    // TEMP the user shares with other programs, that would only delete their pictures.
    trap.step(112, [&] { converterBytes = LoadConverterResource(); });
    trap.step(114, [&] {
        converterPath_ = ConverterPath();
        if (!FileExists(converterPath_))
            EnsureConverterFile(converterBytes);
    });
    trap.step(116, [&] {
        converterPath_ = ConverterPath();
        CheckConverterIsSafeToRun(converterPath_);
        converterReady_ = true;
    });
}

void ConversionRun::convertFile(int row, int rowCount, ErrorTrap& trap) {
    QString source;
    trap.step(120, [&] { source = rows_.rowText(row); });
    trap.step(122, [&] { feedback_.setProgressValue(double(row) / rowCount * 100.0); });
    trap.step(124, [&] {
        feedback_.setProgressText(QStringLiteral("Processing: ") + GetFileName(source));
    });
    trap.step(126, [&] { feedback_.processEvents(); });
    trap.step(128, [&] { feedback_.setPointer(PointerKind::Hourglass); });
    if (trap.test(130, [&] { return choices_.saveToFolderSelected(); })) {
        // The folder as typed, with a separator appended when it lacks one: page paths are
        // formed by appending a bare name to it.
        trap.step(132, [&] {
            state_.outputFolder = platform::withTrailingSeparator(choices_.outputFolderText());
        });
    } else if (trap.test(134, [&] { return choices_.saveBesideSourceSelected(); })) {
        trap.step(136, [&] { state_.outputFolder = GetFolderPath(source); });
    }
    if (!converterReady_) {
        // Without a converter the pages would only be left behind as JPEG files.
        trap.step(156, [&] {
            feedback_.showMessage(QStringLiteral("Could not create PCX on ") + source);
        });
        return;
    }
    renderPages(source, trap);

    if (trap.test(154, [&] { return !state_.pagesCreated; })) {
        // A renderer that failed part way may have written some pages: they go too.
        trap.step(154, [&] { deletePagesWrittenSince(before_); });
        trap.step(156, [&] {
            feedback_.showMessage(QStringLiteral("Could not create PCX on ") + source);
        });
        return;
    }
    FileNameArray names;
    trap.step(158, [&] { names = ListFiles(state_.outputFolder, kPageImagePattern); });
    if (trap.test(160, [&] { return names.isEmpty(); }))
        return;
    bool allConverted = true;
    for (int j = 1; j <= names.size(); ++j)
        allConverted = convertPage(names[j - 1], rowCount, trap) && allConverted;
    // A page the converter could not turn into PCX is reported, not passed over.
    if (!allConverted)
        trap.step(176, [&] {
            feedback_.showMessage(QStringLiteral("Could not create PCX on ") + source);
        });
}

void ConversionRun::deletePagesWrittenSince(const PageImageSnapshot& before) {
    for (const QString& name : ListFiles(state_.outputFolder, kPageImagePattern)) {
        if (before.isNew(name))
            deletePageImage(CollapseBackslashes(state_.outputFolder + platform::separator() + name),
                            name);
    }
}

Rasteriser ConversionRun::selectedRasteriser() const {
    if (choices_.acrobatSelected())
        return rasterisers_.acrobat;
    if (choices_.ghostscriptSelected())
        return rasterisers_.ghostscript;
    if (choices_.blackWhiteSelected())
        return rasterisers_.blackWhite;
    if (choices_.gflaxSelected())
        return rasterisers_.gflax;
    return nullptr;
}

void ConversionRun::renderPages(const QString& source, ErrorTrap& trap) {
    Rasteriser rasteriser = nullptr;
    trap.step(138, [&] {
        before_ = PageImageSnapshot::take(state_.outputFolder);
        // Reset, so that a file no renderer handles does not reuse the previous file's result.
        state_.pagesCreated = false;
        rasteriser = selectedRasteriser();
    });
    if (!rasteriser)
        return;
    trap.step(140, [&] {
        RasteriserContext context{state_, choices_, feedback_};
        rasteriser(source, context);
    });
}

bool ConversionRun::convertPage(const QString& name, int rowCount, ErrorTrap& trap) {
    // "~" names are the renderers' unfinished files; JPEGs the renderer did not write are
    // the user's own.
    if (!trap.test(164, [&] {
            return !name.startsWith(QLatin1Char('~')) &&
                   before_.isNewOrChanged(state_.outputFolder, name);
        }))
        return true;
    const QString folder = state_.outputFolder;
    QStringList arguments;
    trap.step(166, [&] { arguments = converterArguments(folder, pcxNameFor(name), name); });
    if (!converterReady_)
        return false; // refused at the start of the run: the page image stays as it is
    int exitCode = -1;
    trap.step(170, [&] {
        exitCode =
            ShellAndWait(converterPath_, arguments, ShowHidden, &feedback_,
                         feedback_.progressText(), qRound(feedback_.progressValue()), rowCount);
    });
    trap.step(172, [&] {
        deletePageImage(CollapseBackslashes(folder + platform::separator() + name), name);
    });
    return exitCode == 0;
}

void ConversionRun::finish(ErrorTrap& trap) {
    trap.step(178, [&] { feedback_.setPointer(PointerKind::Default); });
    trap.step(180, [&] { feedback_.setProgressValue(0); });
    trap.step(182, [&] { feedback_.setProgressText(kIdleBarText); });
    trap.step(184, [&] { feedback_.showMessage(QStringLiteral("Done.")); });
}
