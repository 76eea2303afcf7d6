#pragma once

#include "Records.h"
#include "SceneSamenstellenUI.h"

#include <memory>

class QWidget;
class TRuimteAppButHandler;
class TRuimteApparaat;
class TSceneAppUIHandler;

// The scene composer: chooses a room (upper grid, this class) and one of its
// appliances (lower grid, TSceneAppUIHandler) on a layout of its own like
// the rooms screen's, and in full mode the command value (on, off, a dim
// level) for a scene item. The select-only form chooses just an appliance
// (the timer screen moves an action with it).
//
// Make it once with the two hosts; show(anAktie, aCallback) opens it on an
// item (room -1 opens a new item on the first appliance of the first room);
// OK hides it and calls aCallback(room, appliance, value) with what the
// screen shows; back only hides it. An item whose room or appliance is no
// longer in use opens with no appliance chosen, OK disabled, until the user
// picks one.
class TSceneRuimteUIHandler : public TSceneSamenstellenUIHandler {
public:
    TSceneRuimteUIHandler(QWidget* aMainParent, bool aSelectOnly, QWidget* aButParent);
    ~TSceneRuimteUIHandler() override;

    void show(const Aktie& anAktie, UpdateSamenstellenCallbackMethodT aCallback);
    void hide();

    int definedCount() const override;
    void fill(int anIndex) override;
    void fillClicked(QObject* Sender) override;

    void ButOKClick();
    void ButExitClick();

    bool selectOnly() const { return _selectOnly; }
    bool isShown() const;
    TRuimteApparaat& form() const { return *_frm; }
    TRuimteAppButHandler& buttons() const { return *_btnHandler; }
    TSceneAppUIHandler& appliances() const { return *_apphandler; }

private:
    void create(QWidget* aMainParent, bool aSelectOnly, QWidget* aButParent);
    void setUpButtons();

    bool _selectOnly = false;
    UpdateSamenstellenCallbackMethodT _callback;
    std::unique_ptr<TRuimteApparaat> _frm;
    std::unique_ptr<TRuimteAppButHandler> _btnHandler;
    std::unique_ptr<TSceneAppUIHandler> _apphandler;
};
