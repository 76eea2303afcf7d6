/*
 * Runs the rooms grid of the home screen and owns everything else on it: the shared form, the
 * button column, the room editor and the appliances grid. The column's appliance commands go to
 * the appliances grid; its other commands open screens from here. Selecting another room makes the
 * appliances grid show that room through `initApp`. Editing or deleting a room is one store write,
 * after which both grids are redrawn. The scenes and timer screens are made once and reused, while
 * the settings screen is made anew on each click. A subscription to store replacement refills
 * empty catalogues and shows the new store's pictures.
 */
#include "RuimteAppHandler.h"

#include "AppUIHandler.h"
#include "BuiltInPictures.h"
#include "Controls.h"
#include "Cp1252.h"
#include "ExitSequence.h"
#include "ExtraHandler.h"
#include "HouseEdits.h"
#include "ItemPictures.h"
#include "Language.h"
#include "LoadSave.h"
#include "RuimteAppButHandler.h"
#include "RuimteAppSelHandler.h"
#include "RuimteApparaat.h"
#include "ScenesOverzichtHandler.h"
#include "StorePictureLists.h"
#include "TileFilling.h"
#include "TimerHandler.h"
#include "Utilities.h"

TRuimteUIHandler::TRuimteUIHandler(TMainForm& mainForm)
    : TRuimteAppUIHandler(true)
    , _mainForm(mainForm)
    , _frm(std::make_unique<TRuimteApparaat>())
    , _btnHandler(std::make_unique<TRuimteAppButHandler>())
{
    // The screen is built on the main window's hosts and shown at once, because it is the home
    // screen.
    create(mainForm.mainPanel(), mainForm.buttonPanel());
    show();
}

TRuimteUIHandler::~TRuimteUIHandler() = default;

void TRuimteUIHandler::create(QWidget* aMainParent, QWidget* aButParent)
{
    // The order matters: the appliances handler takes `*_frm` and `*_btnHandler`, so the form and
    // button column are set up before it is made.
    TRuimteAppUIHandler::create(aMainParent, aButParent);
    initLanguage();
    _btnHandler->create(aButParent);
    _ruimteAppSelHdlr = std::make_unique<TRuimteAppSelHandler>(true, aButParent, aMainParent);
    _apphandler = std::make_unique<TAppUIHandler>(*this, *_frm, *_btnHandler, aMainParent, aButParent);
    for (int k = 0; k < TRuimteApparaat::tileCount; ++k) {
        addTile(_frm->imgBGR[k], _frm->imgR[k], _frm->lblR[k]);
        addIndicator(_frm->imgPIR[k]);
    }
    setContentPanel(_frm->pnlRuimteApparaat);

    TAppUIHandler* apps = _apphandler.get();
    _btnHandler->TerugCommand([this](QObject*) { ButExitClick(); });
    _btnHandler->ExtraCommand([this](QObject*) { ButExtraClick(); });
    _btnHandler->SceneCommand([this](QObject*) { ButCombiClick(); });
    _btnHandler->TimerCommand([this](QObject*) { ButTimerClick(); });
    // The appliance buttons capture the plain appliances handler, so a click goes straight to it.
    _btnHandler->OnCommand([apps](QObject*) { apps->ButOnClick(); });
    _btnHandler->OffCommand([apps](QObject*) { apps->ButOffClick(); });
    _btnHandler->DimmerCommand([apps](QObject*) { apps->ButDimmerClick(); });
    _btnHandler->DimDnCommand([apps](QObject*) { apps->ButDimDnClick(); });
    _btnHandler->DimUpCommand([apps](QObject*) { apps->ButDimUpClick(); });

    // Every tile gets its background first; the first room then chooses what
    // the appliance tiles show (none selected for a room not yet defined).
    draw();
    _apphandler->draw();
    initImages();
    applyHints();
    // The subscription is kept in `_storeReplaced`, and its closure runs on every store
    // replacement.
    _storeReplaced = TLoadSave::onReplaced([this] {
        // The built-in pictures fill the catalogues of a store that has none.
        fillEmptyCatalogues(*TLoadSave::instance());
        initImages();
    });
}

void TRuimteUIHandler::initLanguage()
{
    _frm->lblRuimtes->setText(gettext(txtRuimtes));
    _frm->lblApparaten->setText(gettext(txtApparaten));
}

void TRuimteUIHandler::show()
{
    _frm->showOn(_parent);
    setIndicator(0);
    _btnHandler->show();
}

void TRuimteUIHandler::initImages()
{
    // The appliances grid is reset first, then the rooms grid goes back to page 0.
    _apphandler->initImages();
    _indicatorHandler.clearSelection();
    // A page change: selects the first room and shows its appliances.
    setIndicator(0);
}

void TRuimteUIHandler::extracallBack(bool aReInit)
{
    if (aReInit)
        initImages();
    // Hints are applied again on every close, because the settings screen may have switched them.
    applyHints();
}

void TRuimteUIHandler::applyHints()
{
    const bool showHints = TLoadSave::instance()->read([](const TLoadSave& s) { return s.Environment.showHints; });
    // With hints off, the tooltip is cleared to an empty string.
    _frm->pnlRuimteApparaat->setToolTip(showHints ? gettext(txtDubbelklikHint) : QString());
}

void TRuimteUIHandler::ButExtraClick()
{
    // Each click replaces the previous settings handler, which destroys the old one.
    _extraHdlr = std::make_unique<TExtraHandler>(_parent, _parentBut);
    _extraHdlr->show([this](bool aReInit) { extracallBack(aReInit); });
}

int TRuimteUIHandler::definedCount() const
{
    return roomsInUse();
}

void TRuimteUIHandler::fill(int anIndex)
{
    fillRoomTiles(*this, anIndex);
}

void TRuimteUIHandler::fillClicked(QObject* Sender)
{
    TRuimteAppUIHandler::fillClicked(Sender);
    // A click on the room already shown (the first click of a double click
    // that opens its editor, too) leaves its appliances on their page.
    if (_currentSelectedIndex == TUtilities::getTag(Sender) && AbsSelectedIndex() != _apphandler->ruimteIndex())
        _apphandler->initApp(AbsSelectedIndex());
}

void TRuimteUIHandler::fillDblClicked(QObject* Sender)
{
    if (!validClick(Sender))
        return;
    const int r = AbsSelectedIndex();
    // A copy of the room is taken under the read, so the editor opens outside the lock.
    const Ruimte ruimte = TLoadSave::instance()->read([r](const TLoadSave& store) { return store.Ruimtes[r]; });
    // The editor's clear button is offered only when `leadingSlotsInUse` counts 0 appliance slots.
    // It is passed as the editor's removable flag.
    const bool withoutAppliances = leadingSlotsInUse(ruimte.Apparaten) == 0;
    // Rooms pass no dimmer, no old model and code -1; the room editor hides those panels.
    _ruimteAppSelHdlr->show(toQString(ruimte.Omschrijving), ruimte.Afbeelding, false, withoutAppliances, false, -1,
        [this](const QString& name, int image, bool newSelected, bool dimbaar, bool oudModel, int code) {
            callBack(name, image, newSelected, dimbaar, oudModel, code);
        });
}

// For rooms, the editor's dimmer, old-model and code values are ignored.
void TRuimteUIHandler::callBack(const QString& anOmschrijving, int anImageIndex, bool newSelected, bool, bool, int)
{
    const int r = AbsSelectedIndex();
    if (anImageIndex == -1) {
        deleteItem(r);
        return;
    }
    // The name and the picture change together: a remote app never sees half of the edit.
    const bool wasDefined = TLoadSave::instance()->write([&](TLoadSave& store) {
        // Whether the room was defined is read before the picture is given, inside the same write.
        const bool defined = store.Ruimtes[r].Afbeelding != -1;
        if (newSelected)
            giveRuimtePicture(store, r, pictureListEntry(store, PictureListId::RuimteCatalogue, anImageIndex));
        setShortString(store.Ruimtes[r].Omschrijving, anOmschrijving.left(30));
        return defined;
    });
    setIndicator(pageOrZero());
    // A room that has just got its picture takes appliances from now on; the
    // appliances of a room that had one stay on their page.
    if (!wasDefined)
        _apphandler->initApp(r);
    else
        _apphandler->updateButtons();
}

void TRuimteUIHandler::deleteItem(int index)
{
    TLoadSave::instance()->write([index](TLoadSave& store) { deleteRuimte(store, index); });
    setIndicator(pageOrZero());
    // After a room is deleted, the appliances grid shows whichever room is now selected.
    _apphandler->initApp(AbsSelectedIndex());
}

void TRuimteUIHandler::ButCombiClick()
{
    // The scenes overview is made on first use and then reused, always opening with scene 0.
    if (!_scenesHdlr)
        _scenesHdlr = std::make_unique<TScenesOverzichtHandler>(_parent, false, _parentBut);
    _scenesHdlr->show(0);
}

void TRuimteUIHandler::ButTimerClick()
{
    if (!_timerHdlr)
        _timerHdlr = std::make_unique<TTimerHandler>(_parent, _parentBut);
    // The timer screen opens on the room and appliance slot currently selected in the appliances
    // grid.
    _timerHdlr->Show(_apphandler->ruimteIndex(), _apphandler->selectedSlot());
}

void TRuimteUIHandler::ButExitClick()
{
    // The exit sequence runs with the main form.
    runExitSequence(&_mainForm);
}
