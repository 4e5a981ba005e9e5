#include "Form1.h"

#include "WindowPasswords.h"

#include "ApplicationTitle.h"
#include "BarByPages.h"
#include "EventPump.h"
#include "FileListView.h"
#include "ProgressBarWithText.h"
#include "RasteriserFor.h"
#include "ResolutionBoxes.h"
#include "RunShutdown.h"
#include "WindowDialogs.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <cstdlib>

using platform::PointerKind;

Form1::Form1(platform::Dialogs* dialogs, QWidget* parent) : QWidget(parent) {
    if (!dialogs) {
        ownDialogs_ = std::make_unique<WindowDialogs>(this);
        dialogs = ownDialogs_.get();
    }
    dialogs_ = dialogs;
    createControls();
    resolution_ = new ResolutionBoxes(Combo_Resolution, Combo_OutputResolution, this);
    // Busy: the hourglass shows, or a run is under way (another handler may have put the
    // arrow back in the middle of it).
    ListView1->setBusyTest([this] {
        return pointerKind_ == PointerKind::Hourglass || (run_ && run_->isConverting());
    });
    ListView1->setHoverReset([this] { hoverPointer(PointerKind::Default); });
    barByPages_ = std::make_unique<BarByPages>(*this);
    run_ = std::make_unique<ConversionRun>(*ListView1, *this, *this, rasteriserFor,
                                           barByPages_.get());
    passwords_ = std::make_unique<WindowPasswords>(*dialogs_);
    run_->setPasswordSource(passwords_.get());
    connectHandlers();
    setUpStopping();
    setUpKeyboardAccess();
    nameControlsForScreenReaders();
}

Form1::~Form1() = default;

void setOptionSelected(QRadioButton* option, bool selected) {
    if (selected || !option->isChecked()) {
        option->setChecked(selected);
        return;
    }
    // An exclusive group never lets its selected button go; step out of it for a moment.
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
}

void Form1::connectHandlers() {
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Click(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Click(); });
    connect(PushButton4, &QPushButton::clicked, this, [this] { PushButton4_Click(); });
    connect(PushButton5, &QPushButton::clicked, this, [this] { PushButton5_Click(); });
    connect(PushButton6, &QPushButton::clicked, this, [this] { PushButton6_Click(); });
    connect(PushButton7, &QPushButton::clicked, this, [this] { PushButton7_Click(); });
    connect(PushButton8, &QPushButton::clicked, this, [this] { PushButton8_Click(); });

    const auto onSelect = [this](QRadioButton* option, void (Form1::*handler)()) {
        connect(option, &QRadioButton::toggled, this, [this, handler](bool checked) {
            if (checked)
                (this->*handler)();
        });
    };
    onSelect(Option1, &Form1::Option1_Click);
    onSelect(Option2, &Form1::Option2_Click);
    onSelect(Option3, &Form1::Option3_Click);
    onSelect(Option4, &Form1::Option4_Click);
    onSelect(Option5, &Form1::Option5_Click);
    onSelect(Option6, &Form1::Option6_Click);
    connect(Check5, &QCheckBox::stateChanged, this, [this] { Check5_Click(); });
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(Txt_Pages, &QLineEdit::textChanged, this, [this] { Txt_Pages_Change(); });
    connectOutputHandlers();
    connect(
        ListView1, &FileListView::pathsDropped, this,
        [this](const QStringList& paths) { addPathsAsDropped(paths); }, Qt::QueuedConnection);

    // Pointer over the buttons, the frames, the page box and the window itself.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             this, PushButton1, PushButton2, PushButton4, PushButton5, PushButton6, PushButton7,
             PushButton8, Frame1, Frame2, Frame3, Frame4, Frame5, Frame6, Txt_Pages}) {
        widget->setMouseTracking(true);
        widget->installEventFilter(this);
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        if (qobject_cast<QPushButton*>(watched)) {
            hoverPointer(PointerKind::Custom);
        } else if (event->type() == QEvent::MouseMove) {
            // A move the button under the mouse passed on to its container is no move over
            // the container's own area.
            auto* area = static_cast<QWidget*>(watched);
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            if (!qobject_cast<QPushButton*>(area->childAt(at)))
                hoverPointer(PointerKind::Default);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Form1::hoverPointer(PointerKind kind) {
    if (pointerKind_ != PointerKind::Hourglass)
        setPointer(kind);
}

void Form1::setPointer(PointerKind kind) {
    pointerKind_ = kind;
    switch (kind) {
    case PointerKind::Hourglass:
        setCursor(Qt::WaitCursor);
        break;
    case PointerKind::Custom:
        if (hasCustomCursor_)
            setCursor(customCursor_);
        else
            unsetCursor();
        break;
    case PointerKind::Default:
        unsetCursor();
        break;
    }
}

void Form1::closeEvent(QCloseEvent* event) {
    // Ending the program: nothing is asked, nothing kept but the settings already stored.
    EndRunsForExit();
    event->accept();
    // Closing may happen from inside a wait, a scan or the sample loading: leave at once
    // rather than unwinding work whose processes were just ended. Every setting is already
    // stored.
    std::quick_exit(0);
}

void Form1::showErrorBox(const QString& text) {
    dialogs_->messageBox(text, QStringLiteral("Application Error"), platform::BoxIcon::Warning,
                         platform::BoxButtons::Ok);
}

void Form1::showMessage(const QString& text) {
    dialogs_->messageBox(text, platform::applicationTitle(), platform::BoxIcon::None,
                         platform::BoxButtons::Ok);
}

void Form1::processEvents() {
    platform::processPendingEvents();
}

bool Form1::saveToFolderSelected() const {
    return Option5->isChecked();
}
bool Form1::saveBesideSourceSelected() const {
    return Option6->isChecked();
}
QString Form1::outputFolderText() const {
    return Text1->text();
}
std::optional<RenderMethod> Form1::method() const {
    for (const RenderMethodRow& row : renderMethods())
        if (methodOption(row.method)->isChecked())
            return row.method;
    return std::nullopt;
}
int Form1::firstPageOnlyState() const {
    return Check5->isChecked() ? 1 : 0;
}
QString Form1::resolutionText() const {
    // During a run, the resolution it started with: the GflAx method renders at what the
    // other methods render at.
    return runOutput_ ? runResolutionText_ : Combo_Resolution->currentText();
}
QString Form1::pagesText() const {
    return Txt_Pages->text();
}

double Form1::progressValue() const {
    return ProgressBar1->percent();
}
void Form1::setProgressValue(double percent) {
    ProgressBar1->setPercent(percent);
}
QString Form1::progressText() const {
    return ProgressBar1->barText();
}
void Form1::setProgressText(const QString& text) {
    ProgressBar1->setBarText(text);
}

// The meta-object code, compiled with this file rather than on its own.
#include "moc_Form1.cpp"
