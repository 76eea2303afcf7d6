#pragma once

#include "Records.h"
#include "SceneSamenstellenUI.h"

class QWidget;
class TRuimteAppButHandler;
class TRuimteApparaat;

// The appliance half of the scene composer: the appliances of the room
// chosen above, four to a page, and the command value for the chosen one.
// The item the composer was opened on keeps its value while its own
// appliance is chosen; any other appliance starts at off. Nothing may be
// chosen (a room without appliances, an item whose appliance is gone): then
// OK and the switching buttons are disabled, so OK only ever returns what
// the screen shows.
class TSceneAppUIHandler : public TSceneSamenstellenUIHandler {
public:
    static constexpr int aan = 17;

    TSceneAppUIHandler(TRuimteApparaat& aForm, TRuimteAppButHandler& aButtons, bool aSelectOnly, QWidget* aMainParent,
        QWidget* aButParent);

    // The item the composer opens on; only an item naming a room and an
    // appliance has a value to restore.
    void setOriginal(const Aktie& anAktie);
    // Shows the appliances of room `aRuimteIndex` (-1: none) from page 0,
    // the first one chosen.
    void initApp(int aRuimteIndex);
    // Chooses appliance `anApparaat` of the shown room, turning to its page;
    // one not in use leaves nothing chosen.
    void choose(int anApparaat);
    void chooseNothing();
    // Every state strip back to none (the composer is closing).
    void clearStrips();

    int definedCount() const override;
    void fill(int anIndex) override;
    void fillClicked(QObject* Sender) override;

    void ButOnClick();
    void ButOffClick();
    void ButDimmerClick();
    void ButDimDnClick();
    void ButDimUpClick();

    int ruimteIndex() const { return _ruimteIndex; }
    bool hasChoice() const { return _chosen != -1; }
    // The chosen appliance, -1 when none.
    int chosenApparaat() const { return _chosen; }
    int onOffDim() const { return _onOffDim; }
    // An appliance with a picture is chosen: what OK may return.
    bool canConfirm() const;

private:
    void applyChoice(int anApparaat);
    void stepDimstand(int step);
    void setValue(int anOnOffDim);
    void drawStrips();
    void updateButtons();
    Apparaat chosen() const;

    TRuimteApparaat& _frm;
    TRuimteAppButHandler& _btnHandler;
    const bool _selectOnly;
    int _ruimteIndex = -1;
    int _chosen = -1;
    Aktie _orgAktie {-1, -1, 0};
    int _onOffDim = 0;
};
