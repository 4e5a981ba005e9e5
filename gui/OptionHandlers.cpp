// The option controls of the main window: each change is stored at once.
#include "ApplicationTitle.h"
#include "Dialogs.h"
#include "ErrorTrap.h"
#include "Form1.h"
#include "PathUtils.h"
#include "Separator.h"
#include "SettingNames.h"
#include "SettingsStore.h"
#include "SupportInfo.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using platform::ErrorTrap;
using platform::WriteSetting;

namespace {

// Option5 and Option6 are stored as the words "True" and "False", unlike Check5, which is stored
// as "1" or "0".
QString trueFalse(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// All three colour groups are set, including Disabled. This keeps labels inside a greyed-out
// Frame2 in the colour chosen here.
void setTextColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::WindowText, colour);
    label->setPalette(palette);
}

// This is the application's disabled text colour, not the window's palette that a skin may have
// changed.
QColor greyText() {
    return QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
}

} // namespace

QRadioButton* Form1::methodOption(RenderMethod method) const {
    switch (method) {
    case RenderMethod::Ghostscript:
        return Option2;
    case RenderMethod::BlackWhite:
        return Option3;
    case RenderMethod::Acrobat:
        return Option1;
    case RenderMethod::GflAx:
        return Option4;
    }
    // Reached only for a value outside the four cases. Callers dereference the result without
    // checking it.
    return nullptr;
}

void Form1::enablePageBoxes(bool enabled) {
    Frame2->setEnabled(enabled);
    const QColor colour = enabled ? QColor(Qt::black) : greyText();
    setTextColour(Label1, colour);
    setTextColour(Label3, colour);
}

void Form1::methodOptionSelected(const QRadioButton* option) {
    // Each row whose option matches stores its code and sets the page boxes. An option that
    // matches no row stores nothing.
    for (const RenderMethodRow& row : renderMethods()) {
        if (methodOption(row.method) == option) {
            WriteSetting(setting::Option, row.settingCode);
            enablePageBoxes(row.readsPageBoxes);
        }
    }
}

void Form1::Option1_Click() {
    methodOptionSelected(Option1);
}
void Form1::Option2_Click() {
    methodOptionSelected(Option2);
}
void Form1::Option3_Click() {
    methodOptionSelected(Option3);
}
void Form1::Option4_Click() {
    methodOptionSelected(Option4);
}

void Form1::Check5_Click() {
    const bool checked = Check5->isChecked();
    WriteSetting(setting::Check5, checked ? QStringLiteral("1") : QStringLiteral("0"));
    // A method that always renders every page (Acrobat) cannot go with first-page-only: the
    // default method takes its place.
    for (const RenderMethodRow& row : renderMethods()) {
        // Only methods that do not allow first-page-only are changed here. For example, with
        // Acrobat selected, checking the box selects the default method and then disables
        // Acrobat's button. Unchecking re-enables the button but does not select it again.
        if (row.allowsFirstPageOnly)
            continue;
        QRadioButton* option = methodOption(row.method);
        if (checked && option->isChecked())
            methodOption(kDefaultRenderMethod)->setChecked(true);
        option->setEnabled(!checked);
    }
}

void Form1::Option5_Click() {
    // Both options are stored because clicking one also changes the other.
    WriteSetting(setting::Option5, trueFalse(Option5->isChecked()));
    WriteSetting(setting::Option6, trueFalse(Option6->isChecked()));
    Frame4->setEnabled(Option5->isChecked());
}

void Form1::Option6_Click() {
    // Either click stores both options and sets Frame4 in the same way.
    Option5_Click();
}

void Form1::Text1_Change() {
    // The folder is stored on every change to the text, so every keystroke writes the setting.
    WriteSetting(setting::OutputFolder, Text1->text());
}

void Form1::Txt_Pages_Change() {
    WriteSetting(setting::Pages, Txt_Pages->text());
}

void Form1::PushButton7_Click() {
    ErrorTrap trap(ErrorTrap::tagFor(QStringLiteral("Form1"), QStringLiteral("PushButton7_Click")),
                   *this);
    QString folder;
    trap.step(100, [&] {
        QString start = platform::ReadSetting(setting::LastFolderDot, QString());
        // Nothing recorded yet: the picker opens at the folder the box shows.
        if (start.isEmpty())
            start = Text1->text();
        folder = BrowseForFolder(*dialogs_, QStringLiteral("Please select folder:"), start);
    });
    // An empty answer means the picker was cancelled. Nothing is stored, and the box keeps its
    // text.
    if (trap.test(102, [&] { return folder.isEmpty(); }))
        return;
    bool addSeparator = false;
    trap.step(104, [&] { WriteSetting(setting::LastFolderDot, folder); });
    // A folder without a trailing separator gets one. For example, with "/" as the separator,
    // "/home/me/out" is shown as "/home/me/out/".
    addSeparator = trap.test(104, [&] { return !folder.endsWith(platform::separatorChar()); });
    if (addSeparator)
        trap.step(106, [&] { Text1->setText(folder + platform::separator()); });
    else
        trap.step(108, [&] { Text1->setText(folder); });
}

void Form1::PushButton8_Click() {
    ErrorTrap trap(ErrorTrap::tagFor(QStringLiteral("Form1"), QStringLiteral("PushButton8_Click")),
                   *this);
    trap.step(100, [&] {
        // The box shows a plain Ok button with no icon, titled with the application title.
        dialogs_->messageBox(
            QStringLiteral("Questions? Please contact Team Kestrune at ") + platform::kContactPage,
            platform::applicationTitle(), platform::BoxIcon::None, platform::BoxButtons::Ok);
    });
}
