/*
 * Builds and runs the main window: fixed size, frameless, moved by dragging its background,
 * centred on the primary screen, with an application-wide event filter for keys. The constructor
 * calls FormCreate, which runs named start-up steps through runStep. The first step that throws
 * shows an error box and makes every later step a no-op, while each step that succeeds is recorded
 * in _steps. The file-level mainForm pointer answers instance(). Both the destructor and
 * letGoForRestart stop the HTTP host and destroy the HID control, and Timer1 opens the update
 * dialog once the link UI arms it.
 */
#include "BaseForm.h"

#include "Artwork.h"
#include "Controls.h"
#include "DesktopLinkUi.h"
#include "ErrorBox.h"
#include "ExitOnlyColumn.h"
#include "Guarded.h"
#include "HidCtrl.h"
#include "HidTransport.h"
#include "HintWindow.h"
#include "HttpHost.h"
#include "Language.h"
#include "LoadSave.h"
#include "Melding.h"
#include "MyDevFunctions.h"
#include "Outline.h"
#include "StorePictureLists.h"
#include "UpdateDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include <exception>

namespace {

constexpr int windowWidth = 800;
constexpr int windowHeight = 600;
constexpr int windowCorner = 60;

TMainForm* mainForm = nullptr;

} // namespace

std::uint16_t virtualKeyCode(int qtKey)
{
    // Digits and letters have the same codes in Qt and as virtual keys; for example, Qt::Key_A is
    // 0x41.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return static_cast<std::uint16_t>(qtKey); // the same codes
    // F-keys count up from 0x70, so Key_F5 gives 0x70 + 4 = 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<std::uint16_t>(0x70 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

TMainForm::TMainForm(MainFormSettings settings)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    , _settings(std::move(settings))
    , Timer1(guarded([this] { Timer1Timer(); }))
{
    // This is set first so that instance() answers while FormCreate's steps run.
    mainForm = this;
    setWindowTitle(QStringLiteral("Zolvo "));
    setFixedSize(windowWidth, windowHeight);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    setFont(font);

    Image1 = place(new TImage(this), 0, 0, windowWidth, windowHeight);
    Image1->setStretch(true);
    Image1->setPicture(artwork(QStringLiteral("shell/main-background")));
    // The frameless window has no title bar, so a left press on the background hands the move to
    // the window system.
    connect(Image1, &TImage::leftPressed, this, [this] {
        if (QWindow* window = windowHandle())
            window->startSystemMove();
    });
    imgBrandLogo = place(new TImage(this), 38, 26, 130, 39);
    imgBrandLogo->setStretch(true);
    imgBrandLogo->setPicture(artwork(QStringLiteral("shell/logo")));
    MainPanel = place(new TPanel(this), 24, 84, 598, 504);
    ButtonPanel = place(new TPanel(this), 628, 86, 150, 500);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The filter sees events for every object in the application; eventFilter narrows them to key
    // presses inside this window.
    qApp->installEventFilter(this);

    FormCreate();

    // Dutch users see the program without the brand logo.
    if (const auto store = TLoadSave::existing())
        imgBrandLogo->setVisible(store->GetLanguage() != 0);
}

TMainForm::~TMainForm()
{
    qApp->removeEventFilter(this);
    if (FServer)
        FServer->stop();
    destroyhidctrl();
    _homeScreen.reset();
    // Another window may have taken the pointer since, so only the one that set it clears it.
    if (mainForm == this)
        mainForm = nullptr;
}

TMainForm* TMainForm::instance()
{
    return mainForm;
}

void TMainForm::runStep(const char* name, const std::function<void()>& step)
{
    // After one failure every later step is skipped, so each step may assume that all earlier ones
    // ran.
    if (_stepFailed)
        return;
    try {
        step();
        // The name is recorded only after the step returns, so a step that throws never appears in
        // startupSteps.
        _steps.append(QLatin1String(name));
    } catch (const std::exception& error) {
        _stepFailed = true;
        showErrorBox(this, QString::fromUtf8(error.what()));
    }
}

void TMainForm::FormCreate()
{
    runStep("hints", [] { TMyHintWindow::install(); });
    runStep("round", [this] {
        RoundForm(this, windowCorner);
        roundButtonsOf(this);
    });
    // The hook is cleared before the screen step, so it holds only what the steps below install.
    _keyHandler = nullptr;
    runStep("store", [this] {
        // Damaged picture-list files were kept aside and the program goes on:
        // the user hears of it in the message dialog.
        const auto store = TLoadSave::instance();
        if (const StorePictureLists* pictures = store->pictures())
            for (const QString& warning : pictures->warnings())
                TfrmMeld::ask(this, gettext(txtLetOp), warning, gettext(txtOK), QString());
    });
    runStep("screen", [this] {
        if (_settings.homeScreen)
            _homeScreen = _settings.homeScreen(*this);
    });
    runStep("identity", [] {
        sDevicename = QStringLiteral("Zolvo");
        firmwareversion = QStringLiteral("2.8");
        ProdID = 0x0802;
        softwareversion = QStringLiteral("3.1");
    });
    runStep("device link", [this] {
        // A transport factory in the settings takes the place of the default HID transport.
        _transport = _settings.transport ? _settings.transport() : createHidTransport();
        // The link UI's callback arms Timer1, which later runs Timer1Timer and its update dialog.
        _linkUi = std::make_unique<DesktopLinkUi>(this, [this] { Timer1.arm(); });
        recreatehidctrl(*_transport, *_linkUi);
    });
    runStep("server", [this] { startServer(); });
    // The button panel gets a TExitOnlyColumn only when a step failed and no home screen was
    // built; a failure after the screen step leaves the screen in place.
    if (_stepFailed && !_homeScreen)
        _exitOnly = std::make_unique<TExitOnlyColumn>(ButtonPanel, this);
    // The hints and round steps are dropped from the record, so startupSteps lists at most the
    // five later steps.
    _steps.removeAll(QStringLiteral("hints"));
    _steps.removeAll(QStringLiteral("round"));
}

void TMainForm::startServer()
{
    // A host that is already running is kept as it is.
    if (FServer && FServer->running())
        return;
    FServer = std::make_unique<THttpHost>(HttpHostSettings {.port = _settings.port});
    if (const auto error = FServer->start()) {
        // The host is reset before throwing, so server() stays null after a failed start and
        // runStep shows the error text.
        FServer.reset();
        throw std::runtime_error(*error);
    }
}

void TMainForm::Timer1Timer()
{
    TfrmUpdate dialog(this);
    dialog.engine().NewDevName = sDevicename;
    dialog.setLabel1(updatingLabel(heldProductString()));
    dialog.exec();
}

void TMainForm::bringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void TMainForm::letGoForRestart()
{
    hide();
    if (FServer)
        FServer->stop();
    FServer.reset();
    destroyhidctrl();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // With no handler set, key presses pass through untouched.
    if (event->type() == QEvent::KeyPress && _keyHandler) {
        // A key travels from the focused control up to its parents; take it once.
        QWidget* receiver = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        // A key press reaches the filter once for each object it travels through; only the focused
        // widget, or the window when nothing has focus, counts, and only inside this window.
        if (watched == receiver && receiver->window() == this) {
            // Keys whose virtual-key code is 0 are not passed on.
            if (const std::uint16_t code = virtualKeyCode(static_cast<QKeyEvent*>(event)->key()))
                runGuarded([this, code] { _keyHandler(code); });
        }
    }
    // The event is never consumed, so the key still reaches its widget as usual.
    return QWidget::eventFilter(watched, event);
}
