/*
 * Drives the appliance half of the scene composer on the shared TRuimteApparaat layout. The
 * constructor registers the four appliance tiles and indicators with the base grid handler.
 * initApp picks the room and resets paging, and a tile click records _chosen and sets the command
 * value. That value, _onOffDim, is 0 for off, 1 to 16 for a dim level and aan for on. setValue is
 * the only place it changes, and it redraws the strips each time. updateButtons reads the chosen
 * appliance from the store to enable the dimmer buttons and On, Off and OK.
 */
#include "SceneAppUIHandler.h"

#include "HouseEdits.h"
#include "ImageFetcher.h"
#include "ItemPictures.h"
#include "LoadSave.h"
#include "RuimteAppButHandler.h"
#include "RuimteApparaat.h"
#include "TileFilling.h"

#include <algorithm>

namespace {

std::shared_ptr<TLoadSave> store()
{
    return TLoadSave::instance();
}

bool validSlot(int i)
{
    // Room and appliance indexes run over 16 slots, 0 to 15.
    return i >= 0 && i < 16;
}

bool isDimstand(int anOnOffDim)
{
    return anOnOffDim >= 1 && anOnOffDim <= 16;
}

const QImage& stripFor(int anOnOffDim)
{
    const TImageFetcher& pictures = TImageFetcher::instance();
    // 0 is red, 1 to 16 yellow, and anything else, including aan, green.
    if (anOnOffDim == 0)
        return pictures.imgLedsRed;
    return isDimstand(anOnOffDim) ? pictures.imgLedsYellow : pictures.imgLedsGreen;
}

} // namespace

TSceneAppUIHandler::TSceneAppUIHandler(
    TRuimteApparaat& aForm, TRuimteAppButHandler& aButtons, bool aSelectOnly, QWidget* aMainParent, QWidget* aButParent)
    : TSceneSamenstellenUIHandler(false)
    , _frm(aForm)
    , _btnHandler(aButtons)
    , _selectOnly(aSelectOnly)
{
    create(aMainParent, aButParent);
    for (int k = 0; k < TRuimteApparaat::tileCount; ++k) {
        // In select-only mode no strip is handed over, so the tiles carry no state strip;
        // drawStrips returns early for the same reason.
        addTile(_frm.imgBGA[k], _frm.imgA[k], _frm.lblA[k], _selectOnly ? nullptr : _frm.imgLeds[k]);
        addIndicator(_frm.imgPIA[k]);
    }
    setContentPanel(_frm.pnlRuimteApparaat);
}

void TSceneAppUIHandler::setOriginal(const Aktie& anAktie)
{
    const bool namesAppliance = validSlot(anAktie.Ruimte) && validSlot(anAktie.Apparaat);
    // Any other item becomes {-1, -1, 0}, so an item without a valid room and appliance restores
    // nothing and every choice starts at off.
    _orgAktie = namesAppliance ? anAktie : Aktie {-1, -1, 0};
}

void TSceneAppUIHandler::initApp(int aRuimteIndex)
{
    // An invalid room becomes -1, which makes definedCount 0 and makes fill clear every tile.
    _ruimteIndex = validSlot(aRuimteIndex) ? aRuimteIndex : -1;
    _chosen = -1;
    deselectAll();
    _currentSelectedIndex = 0;
    _indicatorHandler.clearSelection();
    // A page change: chooses the first appliance when the room has one.
    setIndicator(0);
    drawStrips();
    updateButtons();
}

void TSceneAppUIHandler::choose(int anApparaat)
{
    if (anApparaat < 0 || anApparaat >= definedCount()) {
        chooseNothing();
        return;
    }
    // With 4 per page, appliance 6 turns to page 1 and clicks tile 2. The click goes through
    // fillClicked, the same path a user's click takes.
    setIndicator(anApparaat / itemsPerPage());
    fillClicked(tile(anApparaat % itemsPerPage()).bgImage);
}

void TSceneAppUIHandler::chooseNothing()
{
    _chosen = -1;
    deselectAll();
    drawStrips();
    updateButtons();
}

int TSceneAppUIHandler::definedCount() const
{
    if (_ruimteIndex < 0)
        return 0;
    return appliancesInUse(_ruimteIndex);
}

void TSceneAppUIHandler::fill(int anIndex)
{
    if (_ruimteIndex < 0) {
        for (int p = 0; p < tileCount(); ++p)
            clearTile(tile(p));
    } else {
        fillApplianceTiles(*this, _ruimteIndex, anIndex);
    }
    drawStrips();
}

void TSceneAppUIHandler::fillClicked(QObject* Sender)
{
    // The choice changes only when the base handler accepts the click as a selection.
    if (selectClicked(Sender))
        applyChoice(AbsSelectedIndex());
}

void TSceneAppUIHandler::applyChoice(int anApparaat)
{
    _chosen = anApparaat;
    // Only the same room and appliance restore the stored value, so going back to the original
    // appliance after another one brings its value back.
    const bool original = _ruimteIndex == _orgAktie.Ruimte && anApparaat == _orgAktie.Apparaat;
    setValue(original ? _orgAktie.OnOffDim : 0);
    updateButtons();
}

void TSceneAppUIHandler::setValue(int anOnOffDim)
{
    // A value outside 0..17 (a damaged file) counts as on, as the strip shows it.
    _onOffDim = anOnOffDim >= 0 && anOnOffDim <= aan ? anOnOffDim : aan;
    // The dimmer control follows only dim levels, so switching on or off keeps the last dim level
    // shown there.
    if (isDimstand(_onOffDim))
        _btnHandler.SetDimstand(_onOffDim);
    drawStrips();
}

void TSceneAppUIHandler::drawStrips()
{
    if (_selectOnly)
        return;
    // selectedPage may be negative when no page is selected, so it counts as page 0.
    const int first = std::max(selectedPage(), 0) * itemsPerPage();
    const int count = definedCount();
    for (int p = 0; p < tileCount(); ++p) {
        TImage* strip = _frm.imgLeds[p];
        const int i = first + p;
        // Strips show only on tiles that hold an appliance, and only the chosen tile's strip gets
        // a colour.
        strip->setVisible(i < count);
        strip->setPicture(i == _chosen ? stripFor(_onOffDim) : TImageFetcher::instance().imgLedsNone);
    }
}

void TSceneAppUIHandler::clearStrips()
{
    for (TImage* strip : _frm.imgLeds)
        strip->setPicture(TImageFetcher::instance().imgLedsNone);
}

Apparaat TSceneAppUIHandler::chosen() const
{
    if (!hasChoice()) {
        // Afbeelding -1 marks 'none', which makes canConfirm false and disables On, Off and OK.
        Apparaat none;
        none.Afbeelding = -1;
        return none;
    }
    // hasChoice guarantees _chosen is set, and _chosen is only set after a valid room was shown.
    return store()->read([this](const TLoadSave& s) { return s.Ruimtes[_ruimteIndex].Apparaten[_chosen]; });
}

bool TSceneAppUIHandler::canConfirm() const
{
    return chosen().Afbeelding != -1;
}

void TSceneAppUIHandler::updateButtons()
{
    const Apparaat apparaat = chosen();
    const bool dimmable = apparaat.Dimmer;
    const bool withPicture = apparaat.Afbeelding != -1;
    _btnHandler.DimmerState(dimmable);
    _btnHandler.DimDnState(dimmable);
    _btnHandler.DimUpState(dimmable);
    _btnHandler.OnState(withPicture);
    _btnHandler.OffState(withPicture);
    _btnHandler.OkState(withPicture);
}

void TSceneAppUIHandler::ButOnClick()
{
    if (hasChoice())
        setValue(aan);
}

void TSceneAppUIHandler::ButOffClick()
{
    if (hasChoice())
        setValue(0);
}

void TSceneAppUIHandler::ButDimmerClick()
{
    if (hasChoice())
        setValue(std::clamp(_btnHandler.GetDimstand(), 1, 16));
}

void TSceneAppUIHandler::stepDimstand(int step)
{
    if (!hasChoice())
        return;
    // The inner clamp normalises the control's value and the outer keeps the step in range: 16 + 1
    // = 17 clamps back to 16. ButDimmerClick then applies the new level.
    _btnHandler.SetDimstand(std::clamp(std::clamp(_btnHandler.GetDimstand(), 1, 16) + step, 1, 16));
    ButDimmerClick();
}

void TSceneAppUIHandler::ButDimDnClick()
{
    stepDimstand(-1);
}

void TSceneAppUIHandler::ButDimUpClick()
{
    stepDimstand(+1);
}
