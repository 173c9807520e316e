// MainWindow's assembly: the window built from its layout table, every fixed
// control bound to its typed member, the mode-dependent controls, the styles
// of the groups, the timers; and the window's own events (its place when
// first shown, the Enter rule, closing).

#include "status/main_window.h"

#include "status/button_visibility.h"
#include "status/colours.h"
#include "status/control_paint.h"
#include "status/indicator_style.h"
#include "status/screen_fit.h"
#include "status/status_record.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTimer>

namespace harlix {

namespace {

using namespace colour;
using namespace paint;

template <typename T>
T *Bind(const QHash<QString, QObject *> &controls, const char *name)
{
    auto *control = qobject_cast<T *>(controls.value(QLatin1String(name)));
    if (!control)
        qFatal("The main window (Form1) has no %s named %s", T::staticMetaObject.className(), name);
    return control;
}

} // namespace

MainWindow::MainWindow(const EventDictionary &dictionary, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , dictionary_(dictionary)
    , style_(std::make_unique<IndicatorStyle>())
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vantrel dev tools"));
    setFont(WindowFont(DefaultFontPixels));
    setFixedSize(ClientWidth, ClientHeight);
    setWindowOpacity(0.0);   // identification makes it opaque

    BindControls();
    BuildGrid();

    for (QGroupBox *group : findChildren<QGroupBox *>())
        group->setStyle(style_.get());
    // Disabling would grey out the colours the indicators exist to show, so
    // the display-only groups are kept out of reach of mouse and keyboard.
    for (QWidget *group : {ui_.inPortGroup, ui_.attachedDevicesGroup, ui_.outPortGroup, ui_.deviceIdGroup,
                           ui_.deviceGroup1, ui_.deviceGroup2, ui_.deviceGroup3, ui_.deviceGroup4}) {
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        for (QWidget *child : group->findChildren<QWidget *>())
            child->setFocusPolicy(Qt::NoFocus);
    }
    ui_.exitButton->setDefault(true);
    SetTextColour(ui_.getLogButton, QColor(Red), QPalette::ButtonText);
    SetBackground(ui_.redLamp, Maroon);
    SetBackground(ui_.yellowLamp, Olive);
    SetBackground(ui_.greenLamp, Green);
}

// Creates the fixed controls and the timers, then binds every one to its
// member by objectName (main_window_controls.h).
void MainWindow::BindControls()
{
    QHash<QString, QObject *> controls;
    for (QWidget *control : BuildFixedControls(this))
        controls.insert(control->objectName(), control);
    BuildTimers();
    for (QObject *child : children())
        controls.insert(child->objectName(), child);
#define HARLIX_BIND_CONTROL(type, member, objectName) ui_.member = Bind<type>(controls, objectName);
    HARLIX_MAIN_WINDOW_CONTROLS(HARLIX_BIND_CONTROL)
#undef HARLIX_BIND_CONTROL
    // Until a status record says the controller's mode, no button offers
    // what that mode may not allow ("Destroy" above all).
    for (const ModeRule &rule : ModeRules())
        if (QPushButton *button = qobject_cast<QPushButton *>(rule.control(ui_)))
            button->hide();
}

void MainWindow::BuildTimers()
{
    auto makeTimer = [this](const char *name, int interval) {
        auto *timer = new QTimer(this);
        timer->setObjectName(QLatin1String(name));
        timer->setInterval(interval);
        return timer;
    };
    // The poll timer (Timer1) and the clock timer (Timer3) belong to the
    // poll cycle and the status replies: the link's pace is not the window's.
    makeTimer("Timer2", 2);     // pace of the closing fade
}

MainWindow::~MainWindow()
{
    // Group boxes and gauges use the style owned here; hand them back to the
    // application's style before it goes.
    for (QWidget *widget : findChildren<QWidget *>())
        if (widget->style() == style_.get())
            widget->setStyle(nullptr);
}

void MainWindow::BuildIndicators()
{
    if (indicators_.Built())
        return;
    IndicatorParents parents;
    parents.inPorts = ui_.inPortGroup;
    parents.devices = ui_.attachedDevicesGroup;
    parents.outPorts = ui_.outPortGroup;
    parents.groups = {ui_.deviceGroup1, ui_.deviceGroup2, ui_.deviceGroup3, ui_.deviceGroup4};
    parents.gaugeStyle = style_.get();
    // Hundreds of controls: made inside hidden groups, each is not shown and
    // laid out on its own (a quarter of a second under Wine), but all at
    // once when the groups show again. The window is not drawn yet.
    QList<QWidget *> hidden;
    for (QWidget *group : {parents.inPorts, parents.devices, parents.outPorts, parents.groups[0], parents.groups[1],
                           parents.groups[2], parents.groups[3]})
        if (group->isVisible()) {
            group->hide();
            hidden << group;
        }
    harlix::BuildIndicators(indicators_, parents, dictionary_);
    for (QWidget *group : hidden)
        group->show();
    for (int slot = 0; slot < StatusRecord::SlotCount; ++slot)
        DisconnectedCover(slot)->raise();
}

QLabel *MainWindow::DisconnectedCover(int slot) const
{
    QLabel *const covers[StatusRecord::SlotCount] = {ui_.disconnectedCover2, ui_.disconnectedCover3,
                                                     ui_.disconnectedCover4};
    return covers[slot];
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the focused button, and "Exit" when no button has focus.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        QPushButton *target = focused && focused->isVisibleTo(this) ? focused : ui_.exitButton;
        if (target->isVisibleTo(this) && target->isEnabled())
            target->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    emit Closing();
    QWidget::closeEvent(event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    if (!placed_) {
        placed_ = true;
        if (const QScreen *screen = this->screen()) {
            const QRect frame = frameGeometry();
            move(pos() + CentredTopLeft(frame, screen->availableGeometry()) - frame.topLeft());
        }
        // The frame's size is known once the window is up: keep it all on
        // the screen then.
        QTimer::singleShot(0, this, [this] { FitOnScreen(*this); });
    }
    QWidget::showEvent(event);
    if (!event->spontaneous())
        emit Showing();
}

} // namespace harlix
