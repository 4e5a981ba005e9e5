// Reaching every control by keyboard: Tab and Shift+Tab follow the reading order of the
// window, top to bottom and left to right, each group of option buttons is one stop, and
// the push buttons have mnemonics.
#include "ButtonMnemonics.h"
#include "FileListView.h"
#include "Form1.h"
#include "OptionGroupTabStop.h"
#include "ProgressBarWithText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

QList<QWidget*> Form1::readingOrder() const {
    // The method buttons stand one below the other in the order 2, 3, 1, 4; the output
    // folder box lies between the two save options; the output frame has two rows.
    return {PushButton8,    ListView1,   PushButton1,    PushButton4,
            PushButton5,    PushButton6, Option2,        Option3,
            Option1,        Option4,     Txt_Pages,      Combo_Resolution,
            Check5,         Option5,     Text1,          PushButton7,
            Option6,        Combo_Device, Combo_Kind,   Combo_OutputResolution,
            Spin_Threshold, Check_Dcx,   PushButton2};
}

void Form1::setUpKeyboardAccess() {
    const QList<QWidget*> order = readingOrder();
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    new OptionGroupTabStop({Option2, Option3, Option1, Option4}, this);
    new OptionGroupTabStop({Option5, Option6}, this);
    // The label names the box it stands before, for screen readers.
    Label3->setBuddy(Txt_Pages);
    Label1->setBuddy(Combo_Resolution);

    // Alt and a letter of the caption; "..." has none to give.
    auto* mnemonics = new ButtonMnemonics(this);
    mnemonics->give(PushButton8, QLatin1Char('H'));
    mnemonics->give(PushButton1, QLatin1Char('A'));
    mnemonics->give(PushButton4, QLatin1Char('I')); // "In Folder"
    mnemonics->give(PushButton5, QLatin1Char('C'));
    mnemonics->give(PushButton6, QLatin1Char('L'));
    mnemonics->give(PushButton2, QLatin1Char('S'));
    // The output frame: its labels take the focus to their boxes.
    Label_Device->setBuddy(Combo_Device);
    Label_Kind->setBuddy(Combo_Kind);
    Label_OutputResolution->setBuddy(Combo_OutputResolution);
    Label_Threshold->setBuddy(Spin_Threshold);
    for (QLabel* label : {Label_Device, Label_Kind, Label_OutputResolution, Label_Threshold})
        mnemonics->give(label);
    mnemonics->give(Check_Dcx, QLatin1Char('O'));
}
