#pragma once

#include <QString>

class QWidget;
class TGradBtn;
class TPanel;

// The pieces the timer entry dialogs share: their option and command buttons
// and the olive panel on the left that carries its caption along the top.

inline constexpr int timerButtonWidth = 130;
inline constexpr int timerButtonHeight = 40;

// A standard 130 x 40 button named `name` at left, top.
TGradBtn* timerDialogButton(QWidget* parent, const char* name, int left, int top, const QString& caption);

// A panel named `name` with its caption (SetPanelCaption) at left, top, width x height.
TPanel* timerDialogPanel(
    QWidget* parent, const char* name, int left, int top, int width, int height, const QString& caption);
