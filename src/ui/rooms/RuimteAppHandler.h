#pragma once

#include "BaseForm.h"
#include "LoadSave.h"
#include "RuimteAppUI.h"

#include <memory>

class QWidget;
class TAppUIHandler;
class TRuimteAppButHandler;
class TRuimteAppSelHandler;
class TRuimteApparaat;
class TScenesOverzichtHandler;
class TTimerHandler;
class TExtraHandler;

// The rooms and appliances screen, the program's home screen: built once on
// the main window's hosts and never hidden. This is its rooms grid; it owns
// the appliances grid below it, the shared layout and the button column.
class TRuimteUIHandler : public THomeScreen, public TRuimteAppUIHandler {
public:
    explicit TRuimteUIHandler(TMainForm& mainForm);
    ~TRuimteUIHandler() override;

    void create(QWidget* aMainParent, QWidget* aButParent);
    void show();
    // Does nothing: the screen stays underneath every other screen.
    void hide() { }
    void initLanguage();
    // Shows the store's (possibly new) pictures in both grids and returns to
    // page 0 with the first room selected.
    void initImages();
    // The settings screen closed; after loading a backup it asks to start over.
    void extracallBack(bool aReInit);
    // A new settings screen each time, shown with extracallBack as its callback.
    void ButExtraClick();

    int definedCount() const override;
    void fill(int anIndex) override;
    void fillClicked(QObject* Sender) override;
    void fillDblClicked(QObject* Sender) override;
    void callBack(const QString& anOmschrijving, int anImageIndex, bool newSelected, bool aDimbaar, bool anOudModel,
        int aCode) override;
    void deleteItem(int index) override;

    void ButExitClick();
    // The scenes overview, made when first opened and shown with scene 0.
    void ButCombiClick();
    // The timer program screen for the selected appliance, made when first opened.
    void ButTimerClick();

    TRuimteApparaat& form() const { return *_frm; }
    TRuimteAppButHandler& buttons() const { return *_btnHandler; }
    TAppUIHandler& appliances() const { return *_apphandler; }
    TRuimteAppSelHandler& editor() const { return *_ruimteAppSelHdlr; }
    // The scenes overview once it was opened (nullptr before).
    TScenesOverzichtHandler* scenes() const { return _scenesHdlr.get(); }
    // The timer program screen once it was opened (nullptr before).
    TTimerHandler* timer() const { return _timerHdlr.get(); }
    // The settings screen last opened (nullptr before).
    TExtraHandler* settings() const { return _extraHdlr.get(); }

private:
    void applyHints();

    TMainForm& _mainForm;
    std::unique_ptr<TRuimteApparaat> _frm;
    std::unique_ptr<TRuimteAppButHandler> _btnHandler;
    std::unique_ptr<TRuimteAppSelHandler> _ruimteAppSelHdlr;
    std::unique_ptr<TAppUIHandler> _apphandler;
    std::unique_ptr<TScenesOverzichtHandler> _scenesHdlr;
    std::unique_ptr<TTimerHandler> _timerHdlr;
    std::unique_ptr<TExtraHandler> _extraHdlr;
    // A re-created store is shown afresh.
    TLoadSave::Subscription _storeReplaced;
};
