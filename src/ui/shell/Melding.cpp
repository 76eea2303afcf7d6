/*
 * Builds the message dialog and asks one question on it, with a static test seam shared by all
 * dialogs. The constructor places two text lines and two rounded buttons on the artwork
 * background. `Meld` sets the texts, centres the buttons when one caption is empty, fits the
 * second line and records the question. It then takes a queued answer or runs the dialog modally,
 * and finally puts the buttons back. `openDialogs` counts the dialogs alive, from construction to
 * destruction, so other code can tell that one exists.
 */
#include "Melding.h"

#include "Artwork.h"
#include "GradBtn.h"
#include "Outline.h"
#include "Rounding.h"

#include <QFontMetrics>
#include <QLabel>
#include <QRegion>

#include <atomic>
#include <cmath>
#include <deque>

namespace {

constexpr int dialogWidth = 480;
constexpr int dialogHeight = 360;
constexpr int meldCorner = 20;
constexpr int lineLeft = 30;
constexpr int lineWidth = 420;
constexpr int lineHeight = 24;
constexpr int linePixels = 21;
constexpr int line2Top = 128;
// A wrapped second line: between the first line (80..104) and the rule of
// the background artwork (at 199), in a smaller font when it needs one.
constexpr int wrappedTop = 108;
constexpr int wrappedBottom = 196;
constexpr int smallestWrappedPixels = 14;
// Keep the record of questions short: it is there for tests, not history.
constexpr qsizetype maxAskedQuestions = 64;

std::atomic<int> openDialogs {0};
// `Meld` takes these before `exec` runs, so they come before any answer queued in the base
// dialog's seam.
std::deque<int> nextAnswers;
QList<MeldQuestion> asked;

QLabel* makeLine(QWidget* parent, int top)
{
    auto* line = new QLabel(parent);
    line->setGeometry(lineLeft, top, lineWidth, lineHeight);
    line->setAlignment(Qt::AlignCenter);
    // Plain text, so a message is never read as rich-text markup.
    line->setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(linePixels);
    line->setFont(font);
    QPalette colours = line->palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    line->setPalette(colours);
    return line;
}

TGradBtn* makeButton(QWidget* parent, int left, int top)
{
    TGradBtn* button = makeStandardButton(parent, left, top, 130, 40);
    // The mask clips the button to the rounded outline, so clicks in its cut corners miss it.
    button->setMask(roundedOutline(button->size(), meldCorner));
    return button;
}

} // namespace

TfrmMeld::TfrmMeld(QWidget* mainWindow)
    : TModalDialog(mainWindow, dialogWidth, dialogHeight, meldCorner)
{
    ++openDialogs;
    setBackground(artwork(QStringLiteral("shell/dialog")));
    Label1 = makeLine(this, 80);
    Label2 = makeLine(this, line2Top);
    btn1 = makeButton(this, 50, 252);
    btn2 = makeButton(this, 300, 250);
    // `done(1)` and `done(2)` become the value `exec` returns.
    connect(btn1, &TGradBtn::clicked, this, [this] { done(1); });
    connect(btn2, &TGradBtn::clicked, this, [this] { done(2); });
}

TfrmMeld::~TfrmMeld()
{
    --openDialogs;
}

bool TfrmMeld::isOpen()
{
    return openDialogs.load() > 0;
}

void TfrmMeld::setNextAnswer(int answer)
{
    nextAnswers.push_back(answer);
}

QList<MeldQuestion> TfrmMeld::askedQuestions()
{
    return asked;
}

void TfrmMeld::clearSeam()
{
    nextAnswers.clear();
    asked.clear();
}

int TfrmMeld::ask(QWidget* mainWindow, const QString& M1, const QString& M2, const QString& B1, const QString& B2)
{
    TfrmMeld dialog(mainWindow);
    return dialog.Meld(M1, M2, B1, B2);
}

MeldQuestion TfrmMeld::currentQuestion(const QString& M1, const QString& M2, const QString& B1, const QString& B2) const
{
    MeldQuestion question;
    question.M1 = M1;
    question.M2 = M2;
    question.B1 = B1;
    question.B2 = B2;
    // Visibility relative to the dialog holds before it is shown, so a queued answer records it
    // correctly too.
    question.label1Visible = Label1->isVisibleTo(this);
    question.label2Visible = Label2->isVisibleTo(this);
    question.btn1Visible = btn1->isVisibleTo(this);
    question.btn2Visible = btn2->isVisibleTo(this);
    question.btn1Left = btn1->x();
    question.btn2Left = btn2->x();
    return question;
}

int TfrmMeld::Meld(const QString& M1, const QString& M2, const QString& B1, const QString& B2)
{
    const int left1 = btn1->x();
    const int left2 = btn2->x();
    if (B1.isEmpty() || B2.isEmpty()) {
        // The dialog is 480 wide and a button 130: 240 - 65 = 175, so both buttons stand at x 175
        // and the empty one is hidden.
        btn1->move(roundHalfEven(width() / 2.0) - roundHalfEven(btn1->width() / 2.0), btn1->y());
        btn2->move(roundHalfEven(width() / 2.0) - roundHalfEven(btn2->width() / 2.0), btn2->y());
    }
    Label1->setText(M1);
    Label2->setText(M2);
    // Runs after `setText`, because it measures the label's current text.
    fitSecondLine();
    btn1->setCaption(B1);
    btn2->setCaption(B2);
    Label1->setVisible(!M1.isEmpty());
    Label2->setVisible(!M2.isEmpty());
    btn1->setVisible(!B1.isEmpty());
    btn2->setVisible(!B2.isEmpty());

    // Drops the oldest question, so at most 64 are kept.
    if (asked.size() >= maxAskedQuestions)
        asked.removeFirst();
    asked.append(currentQuestion(M1, M2, B1, B2));

    int result = 2;
    if (!nextAnswers.empty()) {
        // Any queued value other than 1 counts as 2, like any other way of closing in `exec`.
        result = nextAnswers.front() == 1 ? 1 : 2;
        nextAnswers.pop_front();
    } else {
        result = exec() == 1 ? 1 : 2;
    }

    // The saved positions return, so a later `Meld` on the same dialog starts from the
    // constructor's layout.
    btn1->move(left1, btn1->y());
    btn2->move(left2, btn2->y());
    return result;
}

void TfrmMeld::fitSecondLine()
{
    QFont font = Label2->font();
    font.setPixelSize(linePixels);
    const QString text = Label2->text();
    // Measured at the full 21 pixels, so text that fits goes back to the full size and the
    // one-line box.
    const bool wrap = QFontMetrics(font).horizontalAdvance(text) > lineWidth;
    Label2->setWordWrap(wrap);
    if (!wrap) {
        Label2->setFont(font);
        Label2->setGeometry(lineLeft, line2Top, lineWidth, lineHeight);
        return;
    }
    // The wrapped box is 420 x 88 (196 - 108).
    const QRect room(0, 0, lineWidth, wrappedBottom - wrappedTop);
    const auto wrappedHeight = [&] {
        return QFontMetrics(font).boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, text).height();
    };
    // Shrinks one pixel at a time until the wrapped text fits the 88 pixels or reaches 14 pixels;
    // at 14 it can still be too tall.
    while (font.pixelSize() > smallestWrappedPixels && wrappedHeight() > room.height())
        font.setPixelSize(font.pixelSize() - 1);
    Label2->setFont(font);
    Label2->setGeometry(room.translated(lineLeft, wrappedTop));
}
