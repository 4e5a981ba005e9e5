// The main window's numbered load sequence and its skin.
#include "ApplicationTitle.h"
#include "CursorFile.h"
#include "Environment.h"
#include "ErrorTrap.h"
#include "FileListView.h"
#include "FileSystem.h"
#include "Form1.h"
#include "PathUtils.h"
#include "ResolutionBoxes.h"
#include "RuntimeError.h"
#include "SampleFiles.h"
#include "Separator.h"
#include "SettingNames.h"
#include "SettingsStore.h"
#include "StartupOps.h"
#include "SupportInfo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

using platform::ErrorTrap;
using platform::ReadSetting;
using platform::RuntimeError;

namespace {

QString installationPath(const QString& relative) {
    return platform::applicationFolder() + platform::separator() + relative;
}

} // namespace

void Form1::Form_Load() {
    // Each step and test below carries its number to the trap, tagged with this window and
    // handler. A fault can then be traced to the step that raised it.
    ErrorTrap trap(ErrorTrap::tagFor(QStringLiteral("Form1"), QStringLiteral("Form_Load")), *this);
    const QString cursorFile = installationPath(QStringLiteral("HAND-M.CUR"));

    trap.step(100, [&] { ApplySkin(); });
    // The custom pointer is used only when its file exists and loads. A file that does not load
    // raises error 481 and leaves hasCustomCursor_ false.
    if (trap.test(102, [&] { return FileExists(cursorFile); })) {
        trap.step(104, [&] {
            if (!platform::loadCursorFile(cursorFile, customCursor_))
                throw RuntimeError(481, QStringLiteral("Invalid picture"));
            hasCustomCursor_ = true;
        });
    }
    trap.step(106, [&] { OccasionalHomePageVisit(); });
    // The snapshot test is made at step 108 and again at 128. Each test reads the setting afresh,
    // and each records the sample list when the setting is empty.
    for (int step : {108, 128}) {
        if (trap.test(step, [&] { return ReadSetting(setting::Snapshot, QString()).isEmpty(); }))
            trap.step(step, [&] { RecordSampleList(); });
    }
    trap.step(130, [&] {
        setWindowTitle(platform::kProductName);
        setWindowIcon(QIcon(QStringLiteral(":/icons/rastrelle.ico")));
        SetApplicationTitle();
    });
    trap.step(132, [&] { ListView1->setUpColumn(); });

    // The stored method code is tested against each method's in the table's order ("1" to
    // "4"); an unknown code leaves the options as they are.
    QString code;
    // The default is the setting code of kDefaultRenderMethod's row, so a missing setting selects
    // the default method.
    trap.step(136, [&] {
        code = ReadSetting(setting::Option, renderMethodRow(kDefaultRenderMethod).settingCode);
    });
    for (const RenderMethodRow& row : renderMethods()) {
        // Only the first row whose code matches is used. It selects that method's option and then
        // enables the page boxes or greys them out. No match leaves the Ghostscript option from
        // createControls.
        if (trap.test(row.loadSteps.test, [&] { return code == row.settingCode; })) {
            trap.step(row.loadSteps.select, [&] { methodOption(row.method)->setChecked(true); });
            trap.step(row.loadSteps.apply, [&] { enablePageBoxes(row.readsPageBoxes); });
            break;
        }
    }

    trap.step(172, [&] {
        // Filling the list is no choice of the user's: the box keeps its text, and nothing
        // is stored.
        const QSignalBlocker quiet(Combo_Resolution);
        const QString shown = Combo_Resolution->currentText();
        Combo_Resolution->clear();
        for (const char* dpi : {"72", "144", "288", "576", "1152"})
            Combo_Resolution->addItem(QLatin1String(dpi));
        Combo_Resolution->setEditText(shown);
    });
    // One resolution for both boxes; a stored one the boxes cannot take (0, 99999, text)
    // gives the program's own.
    trap.step(182, [&] {
        // The stored resolution goes to resolution_, which shows it in both resolution boxes.
        resolution_->show(ReadSetting(setting::Resolution, QStringLiteral("144")));
    });
    trap.step(184, [&] { Txt_Pages->setText(ReadSetting(setting::Pages, QStringLiteral("1"))); });
    trap.step(186, [&] {
        // Only 0 or 1 is accepted. A stored 2, for example, raises error 380 and leaves the check
        // box as it was.
        const int state = settingAsWholeNumber(ReadSetting(setting::Check5, QStringLiteral("0")));
        if (state != 0 && state != 1)
            throw RuntimeError(380, QStringLiteral("Invalid property value"));
        Check5->setChecked(state == 1);
    });
    trap.step(188, [&] { Text1->setText(ReadSetting(setting::OutputFolder, GetDesktopFolder())); });
    trap.step(190, [&] {
        // Option5 and Option6 are read separately, so stored values such as "0" and "0" can leave
        // neither selected.
        setOptionSelected(Option5,
                          settingAsBoolean(ReadSetting(setting::Option5, QStringLiteral("1"))));
    });
    trap.step(192, [&] {
        setOptionSelected(Option6,
                          settingAsBoolean(ReadSetting(setting::Option6, QStringLiteral("0"))));
    });
    // Frame4 follows Option5 in the same way Option5_Click sets it: it is enabled only when
    // Option5 is selected.
    if (trap.test(194, [&] { return Option5->isChecked(); }))
        trap.step(196, [&] { Frame4->setEnabled(true); });
    else
        trap.step(198, [&] { Frame4->setEnabled(false); });
    // The output frame is restored last, after the resolution boxes have been set.
    trap.step(200, [&] { restoreOutputControls(); });
}

void Form1::ApplySkin() {
    const QString skinFolder = installationPath(QStringLiteral("x"));
    const QString skinName = QStringLiteral("o.cjs");
    QStringList found;
    try {
        // A missing skin folder makes the listing throw, and the window keeps its white default.
        found = platform::listDirectory(skinFolder, skinName, platform::ListKind::Files);
    } catch (const RuntimeError&) {
        return; // no skin folder: no skin
    }
    if (found.isEmpty())
        return;
    // Only the first match is used. A skin that is found but cannot be opened raises the standard
    // file access error to the caller's trap.
    QFile skin(platform::joinPath(skinFolder, found.first()));
    if (!skin.open(QIODevice::ReadOnly))
        throw RuntimeError::standard(platform::ErrPathFileAccess);
    // The skin's backgrounds start from the button face colour.
    setStyleSheet(QStringLiteral("QWidget#Form1, QRadioButton, QCheckBox, QGroupBox, QLabel "
                                 "{ background-color: palette(button); }\n") +
                  QString::fromUtf8(skin.readAll()));
}
