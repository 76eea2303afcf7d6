/*
 * Builds the widgets the timer entry dialogs share: a standard button of the fixed timer size and
 * an olive sub-panel with a caption, each placed at the given position and given the given object
 * name.
 */
#include "TimerDialogParts.h"

#include "Controls.h"
#include "GradBtn.h"
#include "Utilities.h"

namespace {
// The olive of the program's sub-panels, so the white caption reads on it.
const QColor panelColour(0x42, 0x55, 0x15);
} // namespace

TGradBtn* timerDialogButton(QWidget* parent, const char* name, int left, int top, const QString& caption)
{
    TGradBtn* button = makeStandardButton(parent, left, top, timerButtonWidth, timerButtonHeight, caption);
    button->setObjectName(QLatin1String(name));
    return button;
}

TPanel* timerDialogPanel(
    QWidget* parent, const char* name, int left, int top, int width, int height, const QString& caption)
{
    auto* panel = place(new TPanel(parent), left, top, width, height);
    panel->setObjectName(QLatin1String(name));
    panel->setColor(panelColour);
    // The caption goes on after the colour, on the panel as already placed and sized.
    TUtilities::SetPanelCaption(panel, caption);
    return panel;
}
