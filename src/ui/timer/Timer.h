#pragma once

#include "ContentForm.h"
#include "Controls.h"

#include <QPointer>

#include <array>

// One program line of the layout: the line panel with its month, day or
// date, time and command labels.
struct TPlineWidgets {
    TPanel* PLine = nullptr;
    TLabel* LM = nullptr;
    TLabel* LD = nullptr;
    TLabel* LT = nullptr;
    TLabel* LA = nullptr;

    std::array<TLabel*, 4> labels() const { return {LM, LD, LT, LA}; }
};

// The target panel of an appliance: room name, picture and appliance name
// over its background.
struct TSelectedAppUI {
    TPanel* panel = nullptr;
    TImage* background = nullptr;
    TLabel* lblRuimte = nullptr;
    TImage* imgApparaat = nullptr;
    TLabel* lblApparaat = nullptr;
};

// The target panel of a scene: its number and name over its background.
struct TSelectedSceneUI {
    TPanel* panel = nullptr;
    TImage* background = nullptr;
    TLabel* lblNr = nullptr;
    TLabel* lblScene = nullptr;
};

// The layout of the timer program screen: ten program lines on `pnlTimer`
// with the scroll arrows and their counters, and the two target panels,
// which the screen shows in the button column's area.
class TfrmTimer : public TContentForm {
    Q_OBJECT
public:
    static constexpr int lineCount = 10;
    static constexpr int counterRight = 551;

    TfrmTimer();
    ~TfrmTimer() override;

    // The top panel.
    QPointer<TPanel>& pnlTimer = _topPanel;
    TImage* imgBackground;
    std::array<TPlineWidgets, lineCount> plines;
    TPressImage* LinesUp;
    TPressImage* LinesDn;
    TLabel* lblUp;
    TLabel* lblDown;
    // Why the device's table limit stops an edit; hidden while it does not.
    TLabel* lblLimit;

    // Owned here until the screen moves them into the button host.
    QPointer<TPanel> selectedApp;
    QPointer<TPanel> SelectedScene;
    TSelectedAppUI appTarget;
    TSelectedSceneUI sceneTarget;

    // Writes a counter, keeping its right edge where the layout puts it.
    static void setCounter(TLabel* counter, int value);
};
