/*
 * Runs the appliances grid under the rooms grid for one room, `_ruimteIndex`, and switches the
 * selected appliance. Every read and edit goes through the store's `read` or `write` closure. Each
 * edit is a single `write`, followed by `setIndicator` and `updateButtons`, so the tiles and
 * buttons show the new state. `initApp` must run whenever the room changes. Until the room has a
 * picture (`Afbeelding != -1`), clicks are refused and no tile stays selected. The rooms handler
 * owns the shared button column and forwards its on, off and dimmer clicks here.
 */
#include "AppUIHandler.h"

#include "ActionMessages.h"
#include "Cp1252.h"
#include "HouseEdits.h"
#include "ItemPictures.h"
#include "LoadSave.h"
#include "RuimteAppButHandler.h"
#include "RuimteAppHandler.h"
#include "RuimteAppSelHandler.h"
#include "RuimteApparaat.h"
#include "StorePictureLists.h"
#include "TileFilling.h"
#include "Utilities.h"

#include <algorithm>

namespace {

// The store is fetched on every use rather than kept in a member.
std::shared_ptr<TLoadSave> store()
{
    return TLoadSave::instance();
}

} // namespace

TAppUIHandler::TAppUIHandler(TRuimteUIHandler& aRuimteHandler, TRuimteApparaat& aForm, TRuimteAppButHandler& aButtons,
    QWidget* aMainParent, QWidget* aButParent)
    : TRuimteAppUIHandler(false)
    , _RuimteHandler(aRuimteHandler)
    , _frm(aForm)
    , _btnHandler(aButtons)
{
    // The base layout is made first. Then each k adds one tile and one page indicator from the
    // form's appliance arrays.
    create(aMainParent, aButParent);
    _ruimteAppSelHdlr = std::make_unique<TRuimteAppSelHandler>(false, aButParent, aMainParent);
    for (int k = 0; k < TRuimteApparaat::tileCount; ++k) {
        addTile(_frm.imgBGA[k], _frm.imgA[k], _frm.lblA[k]);
        addIndicator(_frm.imgPIA[k]);
    }
    setContentPanel(_frm.pnlRuimteApparaat);
}

TAppUIHandler::~TAppUIHandler() = default;

void TAppUIHandler::initImages()
{
    initApp(0);
}

void TAppUIHandler::initApp(int aRuimteIndex)
{
    TPanel* panel = _frm.pnlRuimteApparaat;
    // The panel is hidden while the grid is rebuilt, and shown again only if it was visible
    // before.
    const bool wasShown = panel && !panel->isHidden();
    if (wasShown)
        panel->hide();
    // An out-of-range room is clamped: -1 becomes 0, and nrofRuimtes becomes nrofRuimtes - 1.
    _ruimteIndex = std::clamp(aRuimteIndex, 0, nrofRuimtes - 1);
    _indicatorHandler.clearSelection();
    // A page change: selects the first appliance when the room is defined.
    setIndicator(0);
    // In an undefined room, the selection that `setIndicator` just made is dropped on every tile.
    if (!roomDefined())
        for (int p = 0; p < tileCount(); ++p)
            tile(p).deselect();
    updateButtons();
    if (wasShown)
        panel->show();
}

bool TAppUIHandler::roomDefined() const
{
    // A room counts as defined once it has a picture; -1 means it has none.
    return store()->read([this](const TLoadSave& s) { return s.Ruimtes[_ruimteIndex].Afbeelding != -1; });
}

bool TAppUIHandler::validClick(QObject* Sender)
{
    // Clicks in the grid of an undefined room are refused before the base class checks the sender.
    return roomDefined() && TRuimteAppUIHandler::validClick(Sender);
}

void TAppUIHandler::fillClicked(QObject* Sender)
{
    TRuimteAppUIHandler::fillClicked(Sender);
    // The base class has moved the selection, so the buttons are recomputed for the newly selected
    // appliance.
    updateButtons();
}

int TAppUIHandler::definedCount() const
{
    return appliancesInUse(_ruimteIndex);
}

void TAppUIHandler::fill(int anIndex)
{
    fillApplianceTiles(*this, _ruimteIndex, anIndex);
}

int TAppUIHandler::selectedSlot() const
{
    // A selection index below 0 falls to slot 0, and one past the last slot falls to nrofApparaten
    // - 1.
    return std::clamp(AbsSelectedIndex(), 0, nrofApparaten - 1);
}

Apparaat TAppUIHandler::selected() const
{
    const int a = selectedSlot();
    return store()->read([&](const TLoadSave& s) { return s.Ruimtes[_ruimteIndex].Apparaten[a]; });
}

void TAppUIHandler::updateButtons()
{
    // Dim buttons need a defined room and an appliance with a dimmer. On, off and timer need a
    // defined room and an appliance that has a picture. The level is shown even while the dim
    // buttons are off.
    const Apparaat apparaat = selected();
    const bool defined = roomDefined();
    const bool dimmable = defined && apparaat.Dimmer;
    const bool switchable = defined && apparaat.Afbeelding != -1;
    _btnHandler.DimmerState(dimmable);
    _btnHandler.DimDnState(dimmable);
    _btnHandler.DimUpState(dimmable);
    _btnHandler.SetDimstand(apparaat.Dimstand);
    _btnHandler.OnState(switchable);
    _btnHandler.OffState(switchable);
    _btnHandler.TimerState(switchable);
}

void TAppUIHandler::fillDblClicked(QObject* Sender)
{
    if (!validClick(Sender))
        return;
    const Apparaat apparaat = selected();
    // The editor opens with the appliance's current values. The `true` turns on its clear button,
    // which can empty an appliance.
    _ruimteAppSelHdlr->show(toQString(apparaat.Omschrijving), apparaat.Afbeelding, apparaat.Dimmer, true,
        apparaat.OudModel, apparaat.Code,
        [this](const QString& name, int image, bool newSelected, bool dimbaar, bool oudModel, int code) {
            callBack(name, image, newSelected, dimbaar, oudModel, code);
        });
}

void TAppUIHandler::callBack(
    const QString& anOmschrijving, int anImageIndex, bool newSelected, bool aDimbaar, bool anOudModel, int aCode)
{
    const int a = selectedSlot();
    // The editor returns image -1 after its clear button, and that deletes the appliance in this
    // slot.
    if (anImageIndex == -1) {
        deleteItem(a);
    } else {
        // One write: a remote app sees the appliance before or after the edit, never between.
        store()->write([&](TLoadSave& s) {
            // `newSelected` means a catalogue picture was clicked in the editor. Only then does
            // the catalogue entry at `anImageIndex` become the appliance's picture.
            if (newSelected)
                giveApparaatPicture(
                    s, _ruimteIndex, a, pictureListEntry(s, PictureListId::ApparaatCatalogue, anImageIndex));
            Apparaat& apparaat = s.Ruimtes[_ruimteIndex].Apparaten[a];
            // Names longer than 30 characters are cut to 30.
            setShortString(apparaat.Omschrijving, anOmschrijving.left(30));
            apparaat.Dimmer = aDimbaar;
            apparaat.OudModel = anOudModel;
            apparaat.Code = aCode;
        });
        // `pageOrZero` chooses the page to redraw after the edit.
        setIndicator(pageOrZero());
    }
    updateButtons();
}

void TAppUIHandler::deleteItem(int index)
{
    store()->write([&](TLoadSave& s) { deleteApparaat(s, _ruimteIndex, index); });
    setIndicator(pageOrZero());
}

void TAppUIHandler::switchSelected(SwitchCommand command)
{
    // `switchAppliance` returns a result that `reportActionResult` turns into the user's message.
    reportActionResult(switchAppliance(*store(), _ruimteIndex, selectedSlot(), command));
}

void TAppUIHandler::ButOnClick()
{
    switchSelected(SwitchCommand::on());
}

void TAppUIHandler::ButOffClick()
{
    switchSelected(SwitchCommand::off());
}

void TAppUIHandler::ButDimmerClick()
{
    // The dim command carries the level currently stored for the appliance.
    switchSelected(SwitchCommand::dim(selected().Dimstand));
}

void TAppUIHandler::stepDimstand(int step)
{
    // Without a Zolvo connection the level stays unchanged and nothing is sent.
    if (!TUtilities::IsZolvoConnected(false))
        return;
    const int a = selectedSlot();
    // For example, a stored 16 with step +1 stays 16, and a stored 0 with step +1 becomes 1 + 1 =
    // 2.
    const int level = store()->write([&](TLoadSave& s) {
        Apparaat& apparaat = s.Ruimtes[_ruimteIndex].Apparaten[a];
        // A level outside 1..16 from a damaged file is brought back into range first.
        apparaat.Dimstand = std::clamp(std::clamp(apparaat.Dimstand, 1, 16) + step, 1, 16);
        return apparaat.Dimstand;
    });
    // The new level is shown first. `ButDimmerClick` then reads it back from the store and sends
    // it.
    _btnHandler.SetDimstand(level);
    ButDimmerClick();
}

void TAppUIHandler::ButDimDnClick()
{
    stepDimstand(-1);
}

void TAppUIHandler::ButDimUpClick()
{
    stepDimstand(+1);
}
