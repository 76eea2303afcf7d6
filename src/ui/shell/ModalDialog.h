#pragma once

#include "ClickHandler.h"

#include <QDialog>
#include <QImage>

#include <functional>

class TGradBtn;

// The base of the program's small modal dialogs (the timer entry dialogs,
// the message dialog): a borderless window of fixed size cut to a
// rounded outline with the dialog's corner radius (RoundForm), its buttons
// and panels rounded, centred on the main window when shown, with a
// background picture by which it can be dragged.
//
// Test seam: answers queued with `setNextAnswer` are taken, one each, by the
// next `exec` calls of any dialog instead of showing it. An answer is a
// result, or an action on the dialog (clicking its buttons as a person
// would) after its `FormShow`; `exec` then returns the result the action
// closed the dialog with (Rejected when it did not close it).
class TModalDialog : public QDialog {
    Q_OBJECT
public:
    using Answer = std::function<void(TModalDialog& dialog)>;

    // `mainWindow`: the window the dialog is centred on (the main window, or
    // the screen, when none). `cornerSize`: the outline's corner ellipse.
    TModalDialog(QWidget* mainWindow, int width, int height, int cornerSize);
    ~TModalDialog() override;

    // Centres the dialog, runs FormShow and shows it modally (or takes the next queued answer).
    int exec() override;
    void done(int result) override;

    int cornerSize() const { return _cornerSize; }
    QImage background() const { return _background; }
    void setBackground(const QImage& picture);

    // Binds a button's click to `handler`, behind the error boundary (Guarded.h).
    void bindButton(TGradBtn* button, const ClickHandler& handler);

    static void setNextAnswer(int result);
    static void setNextAnswer(Answer answer);
    static int pendingAnswers();
    static void clearAnswers();

protected:
    // The dialog's preparation each time it is shown ("on show").
    virtual void FormShow() { }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void centreOnMainWindow();

    QImage _background;
    const int _cornerSize;
    bool _closed = false;
};
