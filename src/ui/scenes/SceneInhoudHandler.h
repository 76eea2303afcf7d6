#pragma once

#include "Records.h"
#include "RuimteAppUI.h"

#include <functional>
#include <memory>

class QWidget;
class TfrmSceneInhoudInterface;
class TRuimteAppSelButHandler;
class TSceneRuimteUIHandler;

// One item tile of the scene editor: background, room name, appliance
// picture, appliance name and state strip, all tagged with the position 0..7.
using TSceneItemUI = TRuimteAppUI;

// The scene editor: the items of one scene on two pages of eight tiles, its
// name, adding or changing an item through the scene composer (double
// click; the first free slot adds one), deleting items, OK and cancel.
//
// Make it once with the content host and the button host; nothing is built
// until it is first shown. show(aSceneIndex, aCallback) opens scene
// aSceneIndex (0..15) over the current screen and edits a copy of it. OK
// writes the copy into the store in one write, hides the editor and calls
// aCallback with the scene index; cancel hides it and the store stays as it
// was. The editor never talks to the Zolvo.
class TSceneInhoudHandler : public TRuimteAppUIHandler {
public:
    using UpdateCallbackMethodT = std::function<void(int aSceneIndex)>;

    TSceneInhoudHandler(QWidget* aMainParent, QWidget* aButParent);
    ~TSceneInhoudHandler() override;

    void show(int aSceneIndex, UpdateCallbackMethodT aCallback);
    void hide();

    int definedCount() const override;
    void fill(int anIndex) override;
    void fillDblClicked(QObject* Sender) override;
    // The room and appliance editors' result; not used here.
    void callBack(const QString&, int, bool, bool, bool, int) override { }
    void deleteItem(int index) override;

    // The composer's result for the selected item.
    void callback(int aRuimteIndex, int anApparatenIndex, int anOnOffDim);
    void omschrijvingChange();
    void ButOKClick();
    void ButExitClick();
    void ButWissenClick();

    bool isShown() const;
    // The form, the column and the composer are made on first use.
    TfrmSceneInhoudInterface& form();
    TRuimteAppSelButHandler& buttons();
    TSceneRuimteUIHandler& composer();
    const Scene& workingCopy() const { return _Scene; }
    int sceneIndex() const { return _SceneIndex; }
    TSceneItemUI& item(int position) const { return tile(position); }

private:
    void buildForm();
    void showCaption();

    UpdateCallbackMethodT _callback;
    std::unique_ptr<TfrmSceneInhoudInterface> _frm;
    std::unique_ptr<TRuimteAppSelButHandler> _butHandler;
    std::unique_ptr<TSceneRuimteUIHandler> _samenstellenHdlr;
    Scene _Scene {};
    int _SceneIndex = 0;
};
