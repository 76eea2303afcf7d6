/*
 * Provides the base of the fixed-size frameless modal dialogs, plus a queue of scripted answers
 * that any dialog's `exec` takes in order. `exec` rounds the buttons, centres the dialog, resets
 * the closed flag and result, and runs `FormShow`. It then either runs the dialog modally or takes
 * the front answer. `done` marks the dialog closed, so `exec` can tell whether an action closed
 * it. A left press on the background hands the drag to the window system.
 */
#include "ModalDialog.h"

#include "BaseForm.h"
#include "GradBtn.h"
#include "Guarded.h"
#include "Outline.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <deque>
#include <variant>

namespace {

// Each entry is a fixed result or an action on the dialog; entries are taken first in, first out.
std::deque<std::variant<int, TModalDialog::Answer>> nextAnswers;

} // namespace

TModalDialog::TModalDialog(QWidget* mainWindow, int width, int height, int cornerSize)
    : QDialog(mainWindow, Qt::Dialog | Qt::FramelessWindowHint)
    , _cornerSize(cornerSize)
{
    setFixedSize(width, height);
    setModal(true);
    RoundForm(this, cornerSize);
}

TModalDialog::~TModalDialog() = default;

void TModalDialog::setBackground(const QImage& picture)
{
    _background = picture;
    update();
}

void TModalDialog::bindButton(TGradBtn* button, const ClickHandler& handler)
{
    // The button is passed to the handler as the sender.
    connectGuarded(button, &TGradBtn::clicked, this, [button, handler] { handler(button); });
}

void TModalDialog::setNextAnswer(int result)
{
    nextAnswers.emplace_back(result);
}

void TModalDialog::setNextAnswer(Answer answer)
{
    nextAnswers.emplace_back(std::move(answer));
}

int TModalDialog::pendingAnswers()
{
    return static_cast<int>(nextAnswers.size());
}

void TModalDialog::clearAnswers()
{
    nextAnswers.clear();
}

int TModalDialog::exec()
{
    roundButtonsOf(this);
    centreOnMainWindow();
    _closed = false;
    // Any path that ends without a `done` reports Rejected.
    setResult(Rejected);
    // Runs before a queued answer, so an action finds the dialog prepared as a person would see
    // it.
    FormShow();
    if (nextAnswers.empty())
        return QDialog::exec();

    auto answer = std::move(nextAnswers.front());
    nextAnswers.pop_front();
    if (const int* result = std::get_if<int>(&answer)) {
        done(*result);
    } else {
        std::get<Answer>(answer)(*this);
        // An action that left the dialog open closes it as rejected.
        if (!_closed)
            done(Rejected);
    }
    return result();
}

void TModalDialog::done(int result)
{
    _closed = true;
    QDialog::done(result);
}

void TModalDialog::centreOnMainWindow()
{
    QRect over;
    // Tries the parent's top window, then the main form, then the primary screen. Over a 1920 x
    // 1080 area at 0,0, a 480 x 360 dialog goes to (720, 360).
    if (parentWidget())
        over = parentWidget()->window()->frameGeometry();
    else if (TMainForm* mainForm = TMainForm::instance())
        over = mainForm->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        over = screen->availableGeometry();
    // With no area at all, the dialog keeps its position.
    if (over.isValid())
        move(over.x() + (over.width() - width()) / 2, over.y() + (over.height() - height()) / 2);
}

void TModalDialog::paintEvent(QPaintEvent*)
{
    if (_background.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(rect(), _background);
}

void TModalDialog::mousePressEvent(QMouseEvent* event)
{
    // Only the background drags the dialog, not a control on it.
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint())) {
        if (QWindow* window = windowHandle())
            window->startSystemMove();
        return;
    }
    QDialog::mousePressEvent(event);
}
