/*
 * Shows the sixteen scenes as tiles with one selected, in one of two modes. As a chooser it lets
 * the user pick only a scene with content and hands it to the callback on OK. In full mode it runs
 * the selected scene, opens its timer programs and opens the scene editor on a double click. The
 * form is built on first show, the editor with the handler and the timer screen on first use. Back
 * hides the overview and, when ZolvoConnected is set, sends the scene table.
 */
#include "ScenesOverzichtHandler.h"

#include "ActionMessages.h"
#include "ApplianceActions.h"
#include "Communicatie.h"
#include "Cp1252.h"
#include "GradBtn.h"
#include "Guarded.h"
#include "HouseEdits.h"
#include "Language.h"
#include "LoadSave.h"
#include "MyDevFunctions.h"
#include "SceneInhoudHandler.h"
#include "SceneUI.h"
#include "ScenesOverzicht.h"
#include "ScenesOverzichtButHandler.h"
#include "TimerHandler.h"
#include "TransferCheck.h"
#include "Utilities.h"

namespace {

// Every store access here goes through the store's read.
bool sceneHasContent(int anIndex)
{
    return TLoadSave::instance()->read([anIndex](const TLoadSave& s) { return hasContent(s.Scenes[anIndex]); });
}

bool isScene(int anIndex)
{
    return anIndex >= 0 && anIndex < TScenesOverzichtHandler::sceneCount;
}

} // namespace

TScenesOverzichtHandler::TScenesOverzichtHandler(QWidget* aMainParent, bool anOnlySelectScene, QWidget* aButParent)
    : _parent(aMainParent)
    , _OnlySelectScene(anOnlySelectScene)
    , _butHandler(std::make_unique<TScenesOverzichtButHandler>())
{
    _butHandler->create(aButParent);
    _butHandler->TerugCommand([this](QObject*) { ButTerugClick(); });
    // In chooser mode execute and timer stay unbound and no editor is made; doubleClicked()
    // returns before it would need one.
    if (_OnlySelectScene) {
        _butHandler->OKCommand([this](QObject*) { ButOKClick(); });
        // A chooser runs nothing: the execute button is not offered.
        _butHandler->userInterface()->ButUitvoeren->hide();
    } else {
        _butHandler->UitvoerenCommand([this](QObject*) { ButUitvoerenClick(); });
        _butHandler->TimerCommand([this](QObject*) { ButTimerClick(); });
        _sceneInhoudHdlr = std::make_unique<TSceneInhoudHandler>(aMainParent, aButParent);
    }
    // The column shows only together with the overview.
    _butHandler->hide();
}

TScenesOverzichtHandler::~TScenesOverzichtHandler() = default;

TfrmScenesOverzicht& TScenesOverzichtHandler::form()
{
    if (!_frm)
        buildForm();
    return *_frm;
}

void TScenesOverzichtHandler::buildForm()
{
    _frm = std::make_unique<TfrmScenesOverzicht>();
    TfrmScenesOverzicht& f = *_frm;
    TUtilities::SetPanelCaption(f.pnl16Scenes, gettext(txtSceneOverz));
    for (int k = 0; k < sceneCount; ++k) {
        _UIScenes[k] = std::make_unique<TSceneUI>(f, k);
        _UIScenes[k]->deselect();
        TImage* picture = f.imgS[k];
        // The picture and both labels of a tile take clicks, so a click anywhere on a tile reaches
        // the handlers with the scene number from its tag.
        connectGuarded(picture, &TImage::clicked, picture, [this](TImage* sender) { clicked(sender); });
        connectGuarded(picture, &TImage::doubleClicked, picture, [this](TImage* sender) { doubleClicked(sender); });
        for (TLabel* label : {f.lblNr[k], f.lblS[k]}) {
            connectGuarded(label, &TLabel::clicked, label, [this](TLabel* sender) { clicked(sender); });
            connectGuarded(label, &TLabel::doubleClicked, label, [this](TLabel* sender) { doubleClicked(sender); });
        }
    }
    // Scene 0 starts selected when the form is first built.
    _UIScenes[0]->select();
    _currentSelectedIndex = 0;
}

const TSceneUI& TScenesOverzichtHandler::tile(int anIndex) const
{
    return *_UIScenes.at(anIndex);
}

void TScenesOverzichtHandler::show(int anIndex, CallbackMethodT aCallback)
{
    TfrmScenesOverzicht& f = form();
    // Names and the hint setting come from one read, so they match the same state of the store.
    const auto [showHints, names] = TLoadSave::instance()->read([](const TLoadSave& s) {
        std::array<QString, sceneCount> texts;
        for (int k = 0; k < sceneCount; ++k)
            texts[k] = toQString(s.Scenes[k].Omschrijving);
        return std::pair(s.Environment.showHints, texts);
    });
    if (!_OnlySelectScene)
        f.pnl16Scenes->setToolTip(showHints ? gettext(txtSceneOvHint) : QString());
    f.showOn(_parent);
    _Callback = std::move(aCallback);
    for (int k = 0; k < sceneCount; ++k)
        f.lblS[k]->setText(names[k]);
    _butHandler->show();
    // An index outside 0..15 opens on scene 0.
    const int index = isScene(anIndex) ? anIndex : 0;
    // A chooser never offers an empty scene: nothing is chosen until the user picks one.
    if (_OnlySelectScene && !sceneHasContent(index))
        clearSelection();
    else
        moveSelection(index);
    // Refreshes the label and, in full mode, the execute and timer states from this scene, even
    // when the chooser cleared the selection.
    update(index);
}

void TScenesOverzichtHandler::hide()
{
    if (_frm)
        _frm->hideTopPanel();
    _butHandler->hide();
}

void TScenesOverzichtHandler::update(int anIndex)
{
    if (!isScene(anIndex))
        return;
    const auto [name, content] = TLoadSave::instance()->read([anIndex](const TLoadSave& s) {
        return std::pair(toQString(s.Scenes[anIndex].Omschrijving), hasContent(s.Scenes[anIndex]));
    });
    form().lblS[anIndex]->setText(name);
    if (!_OnlySelectScene)
        showButtonStates(content);
}

void TScenesOverzichtHandler::showButtonStates(bool hasContent)
{
    _butHandler->UitvoerenState(hasContent);
    _butHandler->TimerState(hasContent);
}

void TScenesOverzichtHandler::clicked(QObject* Sender)
{
    // The tag is the scene number the layout set on each element of the tile.
    const int index = TUtilities::getTag(Sender);
    if (!isScene(index))
        return;
    const bool content = sceneHasContent(index);
    // In chooser mode a click on an empty scene is ignored, so the selection and OK stay as they
    // were.
    if (_OnlySelectScene) {
        if (!content)
            return;
    } else {
        showButtonStates(content);
    }
    moveSelection(index);
}

void TScenesOverzichtHandler::doubleClicked(QObject* Sender)
{
    const int index = TUtilities::getTag(Sender);
    if (_OnlySelectScene || !isScene(index))
        return;
    openSceneEditor(index);
}

void TScenesOverzichtHandler::openSceneEditor(int anIndex)
{
    // Confirming the editor rewrites the tile and the button states at once.
    _sceneInhoudHdlr->show(anIndex, [this](int edited) { update(edited); });
}

void TScenesOverzichtHandler::moveSelection(int anIndex)
{
    // After clearSelection() the index is -1, so there is nothing to deselect.
    if (isScene(_currentSelectedIndex))
        _UIScenes[_currentSelectedIndex]->deselect();
    _UIScenes[anIndex]->select();
    _currentSelectedIndex = anIndex;
    // In chooser mode any selection enables OK; clearSelection() disables it again.
    if (_OnlySelectScene)
        _butHandler->OKState(true);
}

void TScenesOverzichtHandler::clearSelection()
{
    if (isScene(_currentSelectedIndex))
        _UIScenes[_currentSelectedIndex]->deselect();
    _currentSelectedIndex = -1;
    _butHandler->OKState(false);
}

void TScenesOverzichtHandler::ButUitvoerenClick()
{
    if (!isScene(_currentSelectedIndex))
        return;
    // The device gets the current scene table first; SendScenes sends only what differs.
    reportActionResult(runScene(*TLoadSave::instance(), _currentSelectedIndex, SceneTable::UpToDateFirst));
}

void TScenesOverzichtHandler::ButTerugClick()
{
    hide();
    if (ZolvoConnected) {
        const auto store = TLoadSave::instance();
        // The check is made before the send and reports on the whole transfer afterwards.
        const TransferCheck check;
        TCommunicatie(*store).SendScenes();
        check.reportWhole();
    }
}

void TScenesOverzichtHandler::ButOKClick()
{
    if (!isScene(_currentSelectedIndex))
        return;
    const int chosen = _currentSelectedIndex;
    // Copied before hide(): if the callback calls show() again, that replaces _Callback while this
    // copy keeps running.
    const CallbackMethodT callback = _Callback;
    hide();
    if (callback)
        callback(chosen);
}

void TScenesOverzichtHandler::ButTimerClick()
{
    if (_OnlySelectScene || !isScene(_currentSelectedIndex))
        return;
    // Made on the first timer click, with its buttons on the same host as this column.
    if (!_timerHdlr)
        _timerHdlr = std::make_unique<TTimerHandler>(_parent, _butHandler->host());
    // Opens on the program slot offset by the selected scene, so scene 3 opens firstSceneRuimte +
    // 3.
    _timerHdlr->Show(ProgAktie::firstSceneRuimte + _currentSelectedIndex, 0);
}
