#pragma once

#include "RuimteAppUI.h"

#include <functional>

// What the scene composer hands back when the user confirms: the room, the
// appliance in it and the command value (0 off, 1..16 dim level, 17 on).
using UpdateSamenstellenCallbackMethodT = std::function<void(int aRuimteIndex, int anApparatenIndex, int anOnOffDim)>;

// The base of the scene composer's two grids (rooms above, appliances
// below). Unlike the rooms screen they offer only items in use: no free
// slot to click and no page without an item. There is no editor behind the
// tiles, so double clicks and editor results are ignored.
class TSceneSamenstellenUIHandler : public TRuimteAppUIHandler {
public:
    int lastSelectable() const override { return definedCount() - 1; }
    int indicatorTotal() const override { return definedCount() - 1; }
    void fillDblClicked(QObject*) override { }
    void callBack(const QString&, int, bool, bool, bool, int) override { }
    void deleteItem(int) override { }

    // No tile selected.
    void deselectAll();

protected:
    explicit TSceneSamenstellenUIHandler(bool isRuimte)
        : TRuimteAppUIHandler(isRuimte)
    {
    }

    // Moves the selection to the clicked tile when it shows an item in use;
    // false when the click was refused and the selection stayed.
    bool selectClicked(QObject* Sender);
};
