/*
 * Creates a screen's hidden, parentless top panel and shows it by moving it onto a host. The
 * QPointer becomes null if the host frees the panel, and every method checks for that.
 */
#include "ContentForm.h"

#include "Utilities.h"

TContentForm::TContentForm(const char* panelName, int width, int height)
    : _topPanel(new TPanel)
{
    _topPanel->setObjectName(QLatin1String(panelName));
    _topPanel->resize(width, height);
    _topPanel->hide();
}

TContentForm::~TContentForm()
{
    delete _topPanel.data(); // while the form still owns it, or the host has not freed it yet
}

void TContentForm::showOn(QWidget* host)
{
    TPanel* panel = _topPanel;
    if (!panel)
        return;
    if (panel->parentWidget() != host)
        panel->setParent(host);
    panel->move(0, 0);
    TUtilities::RoundButtons(panel);
    panel->show();
    panel->raise();
}

void TContentForm::hideTopPanel()
{
    if (_topPanel)
        _topPanel->hide();
}

bool TContentForm::isShown() const
{
    // A parent is also required, because a panel that was never shown has none.
    return _topPanel && _topPanel->parentWidget() && !_topPanel->isHidden();
}
