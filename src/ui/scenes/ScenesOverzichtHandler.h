#pragma once

#include <QString>

#include <array>
#include <functional>
#include <memory>

class QObject;
class QWidget;
class TfrmScenesOverzicht;
class TSceneInhoudHandler;
class TSceneUI;
class TScenesOverzichtButHandler;
class TTimerHandler;

// What the chooser hands its caller: the chosen scene, 0..15.
using CallbackMethodT = std::function<void(int aSceneIndex)>;

// The scenes overview: the 16 scenes as a 4 x 4 grid of tiles. As the scene
// workplace (opened from the rooms screen) it selects a scene, runs it on
// the Zolvo, leads to its timer programs and opens the scene editor on a
// double click. As a chooser (for the timer screen) it only lets the user
// pick a scene with content and hands it over with OK. Leaving it uploads
// the scene table when the Zolvo is connected and its copy differs.
// The form is made when the overview is first shown, the editor's when it
// is first opened.
class TScenesOverzichtHandler {
public:
    static constexpr int sceneCount = 16;

    TScenesOverzichtHandler(QWidget* aMainParent, bool anOnlySelectScene, QWidget* aButParent);
    ~TScenesOverzichtHandler();
    TScenesOverzichtHandler(const TScenesOverzichtHandler&) = delete;
    TScenesOverzichtHandler& operator=(const TScenesOverzichtHandler&) = delete;

    // Shows the overview on the content host with scene `anIndex` selected;
    // a chooser calls `aCallback` with the scene picked on OK.
    void show(int anIndex, CallbackMethodT aCallback = {});
    void hide();
    // Rewrites the scene's name on its tile and, in the workplace, enables
    // execute and timer exactly when the scene has content.
    void update(int anIndex);

    void clicked(QObject* Sender);
    void doubleClicked(QObject* Sender);
    void ButUitvoerenClick();
    void ButTerugClick();
    void ButOKClick();
    void ButTimerClick();

    TfrmScenesOverzicht& form();
    TScenesOverzichtButHandler& buttons() const { return *_butHandler; }
    const TSceneUI& tile(int anIndex) const;
    // The selected scene; -1 in a chooser shown on an empty scene, until one is picked.
    int currentSelectedIndex() const { return _currentSelectedIndex; }
    bool onlySelectScene() const { return _OnlySelectScene; }
    // The scene editor of the workplace (nullptr in a chooser).
    TSceneInhoudHandler* sceneEditor() const { return _sceneInhoudHdlr.get(); }
    // The timer program screen of the workplace, once it was opened (nullptr before).
    TTimerHandler* timer() const { return _timerHdlr.get(); }

private:
    void buildForm();
    void moveSelection(int anIndex);
    void clearSelection();
    void showButtonStates(bool hasContent);
    void openSceneEditor(int anIndex);

    QWidget* _parent;
    const bool _OnlySelectScene;
    std::unique_ptr<TScenesOverzichtButHandler> _butHandler;
    std::unique_ptr<TfrmScenesOverzicht> _frm;
    // Builds nothing until it is first shown.
    std::unique_ptr<TSceneInhoudHandler> _sceneInhoudHdlr;
    std::unique_ptr<TTimerHandler> _timerHdlr;
    std::array<std::unique_ptr<TSceneUI>, sceneCount> _UIScenes;
    int _currentSelectedIndex = 0;
    CallbackMethodT _Callback;
};
