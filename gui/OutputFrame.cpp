// The output frame: a device's preset or the controls one by one, each choice stored the
// moment it changes and restored at start-up, and the choices they make for a run.
#include "ErrorTrap.h"
#include "Form1.h"
#include "OptionChoices.h"
#include "OutputControls.h"
#include "OutputOptions.h"
#include "ResolutionBoxes.h"
#include "SettingNames.h"
#include "SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>

using platform::ReadSetting;
using platform::WriteSetting;

namespace {

// What the setting "Device" holds while no preset is chosen.
QString customDevice() {
    return QStringLiteral("Custom");
}

// The item of `box` whose data is `data`; the first when none is.
int itemWithData(const QComboBox* box, const QString& data) {
    const int index = box->findData(data);
    return index < 0 ? 0 : index;
}

} // namespace

void Form1::connectOutputHandlers() {
    connect(Combo_Device, &QComboBox::currentIndexChanged, this, [this] { Combo_Device_Click(); });
    connect(Combo_Kind, &QComboBox::currentIndexChanged, this, [this] { Combo_Kind_Click(); });
    connect(Spin_Threshold, &QSpinBox::valueChanged, this, [this] { Spin_Threshold_Change(); });
    connect(Check_Dcx, &QCheckBox::stateChanged, this, [this] { Check_Dcx_Click(); });
    connect(resolution_, &ResolutionBoxes::changed, this, [this] { Resolution_Change(); });
}

OutputControls Form1::outputControls() const {
    OutputControls controls;
    controls.device = Combo_Device->currentData().toString();
    controls.kind = pcxKindNamed(Combo_Kind->currentData().toString()).value_or(PcxKind::Colour);
    controls.threshold = Spin_Threshold->value();
    controls.resolution = resolution_->resolution();
    controls.dcx = Check_Dcx->isChecked();
    return controls;
}

void Form1::showOutputControls(const OutputControls& controls) {
    Combo_Kind->setCurrentIndex(itemWithData(Combo_Kind, pcxKindRow(controls.kind).word));
    Spin_Threshold->setValue(controls.threshold);
    resolution_->show(controls.resolution);
    Check_Dcx->setChecked(controls.dcx);
}

void Form1::Combo_Device_Click() {
    const QString name = Combo_Device->currentData().toString();
    WriteSetting(setting::Device, name.isEmpty() ? customDevice() : name);
    const DevicePreset* preset = devicePresetNamed(name);
    if (!preset)
        return;
    // The preset's values, each stored by its control's own handler.
    showingPreset_ = true;
    showOutputControls(controlsFor(*preset));
    showingPreset_ = false;
}

void Form1::outputControlChanged() {
    if (!showingPreset_)
        Combo_Device->setCurrentIndex(0); // "Custom"
}

void Form1::Combo_Kind_Click() {
    const PcxKindRow& row =
        pcxKindRow(pcxKindNamed(Combo_Kind->currentData().toString()).value_or(PcxKind::Colour));
    WriteSetting(setting::PcxKind, row.word);
    // The threshold counts only where pages are cut to black and white.
    Label_Threshold->setEnabled(row.takesThreshold);
    Spin_Threshold->setEnabled(row.takesThreshold);
    outputControlChanged();
}

void Form1::Spin_Threshold_Change() {
    WriteSetting(setting::Threshold, QString::number(Spin_Threshold->value()));
    outputControlChanged();
}

void Form1::Check_Dcx_Click() {
    WriteSetting(setting::Dcx, Check_Dcx->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    outputControlChanged();
}

void Form1::Resolution_Change() {
    WriteSetting(setting::Resolution, resolution_->resolution());
    outputControlChanged();
}

void Form1::restoreOutputControls() {
    // The device first: its preset sets the controls below it; a control stored with
    // another value then makes the choice "Custom", as the user's own change did. What is
    // not stored, or not known, is what the device shown sets.
    Combo_Device->setCurrentIndex(
        itemWithData(Combo_Device, ReadSetting(setting::Device, customDevice())));
    const OutputControls shown = outputControls();
    const std::optional<PcxKind> kind =
        pcxKindNamed(ReadSetting(setting::PcxKind, pcxKindRow(shown.kind).word));
    Combo_Kind->setCurrentIndex(
        itemWithData(Combo_Kind, pcxKindRow(kind.value_or(shown.kind)).word));
    const QString threshold = ReadSetting(setting::Threshold, QString::number(shown.threshold));
    Spin_Threshold->setValue(threshold == QLatin1String("0")
                                 ? 0
                                 : wholeNumber(threshold, 100).value_or(shown.threshold));
    const QString dcx =
        ReadSetting(setting::Dcx, shown.dcx ? QStringLiteral("1") : QStringLiteral("0"));
    Check_Dcx->setChecked(dcx == QLatin1String("1") || (dcx != QLatin1String("0") && shown.dcx));
}

OutputChoices Form1::outputChoices() const {
    return runOutput_ ? *runOutput_ : outputChoicesFor(outputControls());
}

double Form1::resolutionDown() const {
    return resolutionDownOf(outputChoices());
}

QStringList Form1::converterOptions() const {
    return converterOptionsFor(outputChoices());
}

bool Form1::dcxSelected() const {
    return outputChoices().dcx;
}
