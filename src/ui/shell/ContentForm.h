#pragma once

#include "Controls.h"

#include <QObject>
#include <QPointer>

// The content form of a screen: never shown as a window of its
// own; its top panel is shown on the content host (the main window's
// MainPanel) over the screen beneath, and hidden to reveal that screen
// again. The form owns the panel in one place: until it is first shown, and
// then the host does, which may free it first.
class TContentForm : public QObject {
    Q_OBJECT
public:
    ~TContentForm() override;

    TPanel* topPanel() const { return _topPanel; }

    // Moves the top panel into `host` at (0,0) over what the host shows,
    // gives its buttons and panels their rounded corners and shows it.
    void showOn(QWidget* host);
    // Hides the top panel; the screen beneath is seen again.
    void hideTopPanel();
    // Shown on a host (and not hidden since).
    bool isShown() const;

protected:
    // Makes the top panel, named `panelName` and `width` x `height`, hidden.
    TContentForm(const char* panelName, int width, int height);

    QPointer<TPanel> _topPanel;
};
