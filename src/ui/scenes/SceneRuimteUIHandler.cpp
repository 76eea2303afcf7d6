#include "SceneRuimteUIHandler.h"

#include "GradBtn.h"
#include "HouseEdits.h"
#include "ItemPictures.h"
#include "Language.h"
#include "LoadSave.h"
#include "RuimteAppButHandler.h"
#include "RuimteApparaat.h"
#include "SceneAppUIHandler.h"
#include "TileFilling.h"

namespace {

// The level the dim buttons start from; it then keeps the last one shown.
constexpr int startDimstand = 16;
// The composer lies over the scene editor, which must not show through the
// gap between the halves: filled with the dark olive the rooms screen shows there.
const QColor gapColour(0x33, 0x41, 0x15);

} // namespace

TSceneRuimteUIHandler::TSceneRuimteUIHandler(QWidget* aMainParent, bool aSelectOnly, QWidget* aButParent)
    : TSceneSamenstellenUIHandler(true)
{
    create(aMainParent, aSelectOnly, aButParent);
}

TSceneRuimteUIHandler::~TSceneRuimteUIHandler() = default;

void TSceneRuimteUIHandler::create(QWidget* aMainParent, bool aSelectOnly, QWidget* aButParent)
{
    TRuimteAppUIHandler::create(aMainParent, aButParent);
    _selectOnly = aSelectOnly;
    _frm = std::make_unique<TRuimteApparaat>();
    _frm->pnlRuimteApparaat->setColor(gapColour);
    _frm->lblRuimtes->setText(gettext(txtSceneRuimte));
    _frm->lblApparaten->setText(gettext(txtSceneApp));
    _btnHandler = std::make_unique<TRuimteAppButHandler>();
    _btnHandler->create(aButParent);
    _apphandler = std::make_unique<TSceneAppUIHandler>(*_frm, *_btnHandler, aSelectOnly, aMainParent, aButParent);
    for (int k = 0; k < TRuimteApparaat::tileCount; ++k) {
        addTile(_frm->imgBGR[k], _frm->imgR[k], _frm->lblR[k]);
        addIndicator(_frm->imgPIR[k]);
    }
    setContentPanel(_frm->pnlRuimteApparaat);
    setUpButtons();
    _btnHandler->hide();
}

void TSceneRuimteUIHandler::setUpButtons()
{
    TfrmRuimteAppButInterface& column = *_btnHandler->userInterface();
    // The rooms screen's way out to other screens has no place here.
    for (TGradBtn* button : {column.ButExtra, column.ButScene, column.ButTimer})
        button->hide();
    column.ButExit->setCaption(gettext(txtTerug));
    _btnHandler->TerugCommand([this](QObject*) { ButExitClick(); });
    _btnHandler->OkCommand([this](QObject*) { ButOKClick(); });
    if (_selectOnly) {
        for (TGradBtn* button : {column.ButOn, column.ButDimmer, column.ButDimDn, column.ButDimUp, column.ButOff})
            button->hide();
        return;
    }
    TSceneAppUIHandler* apps = _apphandler.get();
    _btnHandler->OnCommand([apps](QObject*) { apps->ButOnClick(); });
    _btnHandler->DimmerCommand([apps](QObject*) { apps->ButDimmerClick(); });
    _btnHandler->DimDnCommand([apps](QObject*) { apps->ButDimDnClick(); });
    _btnHandler->DimUpCommand([apps](QObject*) { apps->ButDimUpClick(); });
    _btnHandler->OffCommand([apps](QObject*) { apps->ButOffClick(); });
    _btnHandler->SetDimstand(startDimstand);
}

void TSceneRuimteUIHandler::show(const Aktie& anAktie, UpdateSamenstellenCallbackMethodT aCallback)
{
    _callback = std::move(aCallback);
    const int rooms = definedCount();
    const bool newItem = anAktie.Ruimte == -1;
    const bool roomInUse = newItem || (anAktie.Ruimte >= 0 && anAktie.Ruimte < rooms);
    // A room deleted since the item was made: its slot now holds another
    // room, so the first room is shown with no appliance chosen.
    const int r = roomInUse && !newItem ? anAktie.Ruimte : 0;
    const int a = newItem || anAktie.Apparaat == -1 ? 0 : anAktie.Apparaat;

    _apphandler->setOriginal(anAktie);
    _apphandler->initApp(-1);
    deselectAll();
    _currentSelectedIndex = 0;
    _indicatorHandler.clearSelection();
    // A page change: clicks the page's first room, then the item's room.
    setIndicator(r / itemsPerPage());
    fillClicked(tile(r % itemsPerPage()).bgImage);
    if (roomInUse)
        _apphandler->choose(a);
    else
        _apphandler->chooseNothing();

    _frm->showOn(_parent);
    _btnHandler->show();
}

void TSceneRuimteUIHandler::hide()
{
    deselectAll();
    _apphandler->deselectAll();
    _apphandler->clearStrips();
    _frm->hideTopPanel();
    _btnHandler->hide();
}

bool TSceneRuimteUIHandler::isShown() const
{
    return _frm->isShown();
}

int TSceneRuimteUIHandler::definedCount() const
{
    return roomsInUse();
}

void TSceneRuimteUIHandler::fill(int anIndex)
{
    fillRoomTiles(*this, anIndex);
}

void TSceneRuimteUIHandler::fillClicked(QObject* Sender)
{
    // The room already shown keeps its appliance choice.
    if (selectClicked(Sender) && AbsSelectedIndex() != _apphandler->ruimteIndex())
        _apphandler->initApp(AbsSelectedIndex());
}

void TSceneRuimteUIHandler::ButOKClick()
{
    // OK is disabled then; a stray click must not return what the screen does not show.
    if (!_apphandler->canConfirm())
        return;
    const int r = _apphandler->ruimteIndex();
    const int a = _apphandler->chosenApparaat();
    const int value = _apphandler->onOffDim();
    hide();
    if (_callback)
        _callback(r, a, value);
}

void TSceneRuimteUIHandler::ButExitClick()
{
    hide();
}
