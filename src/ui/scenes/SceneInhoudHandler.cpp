/*
 * Edits one scene's name and items on a copy taken from the store, showing eight items per page on
 * the layout from SceneInhoud.h. The form and its button column are built on the first call to
 * form(), and the composer only when an item is first double-clicked. fill() maps a page's start
 * index onto the tiles, fillDblClicked() opens the composer on the selected item, and callback()
 * writes the composer's result into the copy and redraws the page. ButOKClick() checks the name,
 * then writes the whole copy back in one store write before hiding and calling the caller's
 * callback.
 */
#include "SceneInhoudHandler.h"

#include "Cp1252.h"
#include "Guarded.h"
#include "HouseEdits.h"
#include "ImageFetcher.h"
#include "ItemPictures.h"
#include "Language.h"
#include "LoadSave.h"
#include "PictureImage.h"
#include "PictureList.h"
#include "RuimteAppSelButHandler.h"
#include "SceneInhoud.h"
#include "SceneRuimteUIHandler.h"
#include "Utilities.h"

#include <QLineEdit>

#include <stdexcept>

namespace {

std::shared_ptr<TLoadSave> store()
{
    return TLoadSave::instance();
}

// Scenes, and the room and appliance slots an item names, are indexed 0..15 here; any other value,
// including -1, fails.
bool validSlot(int i)
{
    return i >= 0 && i < 16;
}

void setBaseColour(QLineEdit* field, const QColor& colour)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

// 0 gives the red strip, 17 the green one, and every other value the yellow one, so a dim level of
// 8 shows yellow.
const QImage& stripFor(int anOnOffDim)
{
    const TImageFetcher& pictures = TImageFetcher::instance();
    if (anOnOffDim == 0)
        return pictures.imgLedsRed;
    return anOnOffDim == 17 ? pictures.imgLedsGreen : pictures.imgLedsYellow;
}

// Shows scene item `item` on a tile, inside the store's read. An item
// naming a room or appliance slot outside the house shows empty names.
void showItem(TSceneItemUI& tile, const Aktie& item, const TLoadSave& s)
{
    tile.ledImage->setPicture(stripFor(item.OnOffDim));
    QString room, appliance;
    QImage picture;
    if (validSlot(item.Ruimte)) {
        const Ruimte& ruimte = s.Ruimtes[item.Ruimte];
        room = toQString(ruimte.Omschrijving);
        if (validSlot(item.Apparaat)) {
            const Apparaat& apparaat = ruimte.Apparaten[item.Apparaat];
            appliance = toQString(apparaat.Omschrijving);
            // With no appliance picture list in the store the picture stays empty while both names
            // are still shown.
            if (const PictureList* pictures = pictureList(s, PictureListId::ApparaatItems))
                picture = toQImage(pictures->at(apparaat.Afbeelding));
        }
    }
    // Names are set even when empty, so a tile that showed another item keeps none of its old
    // text.
    tile.subLbl->setText(room);
    tile.lbl->setText(appliance);
    tile.image->setPicture(picture);
}

void clearItem(TSceneItemUI& tile)
{
    // A tile past the scene's items gets the no-LED strip and no names or picture.
    tile.ledImage->setPicture(TImageFetcher::instance().imgLedsNone);
    tile.subLbl->clear();
    tile.lbl->clear();
    tile.image->setPicture(QImage());
}

} // namespace

// The base gets the eight tiles of one page.
TSceneInhoudHandler::TSceneInhoudHandler(QWidget* aMainParent, QWidget* aButParent)
    : TRuimteAppUIHandler(false, TfrmSceneInhoudInterface::tileCount)
{
    create(aMainParent, aButParent);
}

TSceneInhoudHandler::~TSceneInhoudHandler() = default;

TfrmSceneInhoudInterface& TSceneInhoudHandler::form()
{
    if (!_frm)
        buildForm();
    return *_frm;
}

TRuimteAppSelButHandler& TSceneInhoudHandler::buttons()
{
    // Called only for its side effect: buildForm() also makes the button column, so the
    // dereference below needs the form built first.
    form();
    return *_butHandler;
}

TSceneRuimteUIHandler& TSceneInhoudHandler::composer()
{
    // Made when the first item is composed: most visits only look.
    if (!_samenstellenHdlr)
        _samenstellenHdlr = std::make_unique<TSceneRuimteUIHandler>(_parent, false, _parentBut);
    return *_samenstellenHdlr;
}

// The form and its column are made when the editor is first opened, so
// neither the program's start nor the overview's pays for them.
void TSceneInhoudHandler::buildForm()
{
    _frm = std::make_unique<TfrmSceneInhoudInterface>();
    TfrmSceneInhoudInterface& f = *_frm;
    f.Label1->setText(gettext(txtOmschrijving));
    TUtilities::SetPanelCaption(f.pnlScene, gettext(txtScene));
    for (int k = 0; k < TfrmSceneInhoudInterface::tileCount; ++k)
        addTile(f.imgSI[k], f.imgSA[k], f.lblSA[k], f.imgSL[k], f.lblSR[k]);
    for (TImage* indicator : f.imgPI)
        addIndicator(indicator);
    setContentPanel(f.pnlScene);
    // Typing in the name field refreshes the caption and clears any red mark through
    // omschrijvingChange().
    connectGuarded(f.edtOmschrijving, &QLineEdit::textChanged, f.edtOmschrijving, [this] { omschrijvingChange(); });

    _butHandler = std::make_unique<TRuimteAppSelButHandler>();
    _butHandler->create(_parentBut);
    _butHandler->TerugCommand([this](QObject*) { ButExitClick(); });
    _butHandler->OKCommand([this](QObject*) { ButOKClick(); });
    _butHandler->WissenCommand([this](QObject*) { ButWissenClick(); });
    // The column stays hidden until show() shows it with the form.
    _butHandler->hide();
}

void TSceneInhoudHandler::show(int aSceneIndex, UpdateCallbackMethodT aCallback)
{
    // Checked before the form is built or the store is read, so a bad index throws and changes
    // nothing.
    if (!validSlot(aSceneIndex))
        throw std::out_of_range(
            "The scene editor was asked for scene " + std::to_string(aSceneIndex) + "; scenes are numbered 0 to 15.");
    TfrmSceneInhoudInterface& f = form();
    // The scene is copied and the hint setting read in one read, so both come from the same state
    // of the store.
    const auto [scene, showHints] = store()->read(
        [aSceneIndex](const TLoadSave& s) { return std::pair(s.Scenes[aSceneIndex], s.Environment.showHints); });
    _Scene = scene;
    _SceneIndex = aSceneIndex;
    _callback = std::move(aCallback);

    f.edtOmschrijving->setText(toQString(_Scene.Omschrijving));
    setBaseColour(f.edtOmschrijving, Qt::white);
    showCaption();
    f.pnlScene->setToolTip(showHints ? gettext(txtSceneHint) : QString());

    // Selection left from an earlier visit is cleared before the first page is set.
    for (int position = 0; position < tileCount(); ++position)
        tile(position).deselect();
    _currentSelectedIndex = 0;
    _indicatorHandler.clearSelection();
    // A page change: selects tile 0.
    setIndicator(0);
    _butHandler->show();
    f.showOn(_parent);
    f.edtOmschrijving->setFocus();
}

void TSceneInhoudHandler::hide()
{
    // Before the first show() there is no form, so there is nothing to hide.
    if (!_frm)
        return;
    for (int position = 0; position < tileCount(); ++position) {
        tile(position).deselect();
        tile(position).ledImage->setPicture(TImageFetcher::instance().imgLedsNone);
    }
    _frm->hideTopPanel();
    _butHandler->hide();
}

bool TSceneInhoudHandler::isShown() const
{
    return _frm && _frm->isShown();
}

int TSceneInhoudHandler::definedCount() const
{
    return sceneItemsInUse(_Scene);
}

void TSceneInhoudHandler::fill(int anIndex)
{
    // Example: with 3 items in use, page start 0 shows items 0..2 on tiles 0..2 and clears tiles
    // 3..7; page start 8 clears all eight tiles.
    const int count = definedCount();
    store()->read([&](const TLoadSave& s) {
        for (int p = 0; p < tileCount(); ++p) {
            const int i = anIndex + p;
            if (i >= 0 && i < count)
                showItem(tile(p), _Scene.Akties[i], s);
            else
                clearItem(tile(p));
        }
    });
}

void TSceneInhoudHandler::fillDblClicked(QObject* Sender)
{
    if (!validClick(Sender))
        return;
    // The composer opens on the item at the absolute selected index and reports back through
    // callback().
    composer().show(_Scene.Akties[AbsSelectedIndex()], [this](int aRuimteIndex, int anApparatenIndex, int anOnOffDim) {
        callback(aRuimteIndex, anApparatenIndex, anOnOffDim);
    });
}

void TSceneInhoudHandler::callback(int aRuimteIndex, int anApparatenIndex, int anOnOffDim)
{
    const int i = AbsSelectedIndex();
    if (!validSlot(i))
        return;
    // Only the working copy changes; the store is written only by ButOKClick(). Redrawing the
    // current page shows the new item at once.
    _Scene.Akties[i] = Aktie {aRuimteIndex, anApparatenIndex, anOnOffDim};
    setIndicator(pageOrZero());
    form().edtOmschrijving->setFocus();
}

void TSceneInhoudHandler::deleteItem(int index)
{
    // Only items in use: the free slot may hide later items that must stay.
    if (index < 0 || index >= definedCount())
        return;
    removeSceneItem(_Scene, index);
    setIndicator(pageOrZero());
}

void TSceneInhoudHandler::ButWissenClick()
{
    deleteItem(AbsSelectedIndex());
}

void TSceneInhoudHandler::showCaption()
{
    // Example: scene index 2 with the name Evening gives the scene text followed by " 3: Evening".
    TUtilities::SetPanelCaption(form().pnlScene,
        gettext(txtScene) + QStringLiteral(" %1: ").arg(_SceneIndex + 1) + form().edtOmschrijving->text());
}

void TSceneInhoudHandler::omschrijvingChange()
{
    showCaption();
    // A red mark from a refused OK disappears as soon as the name changes.
    setBaseColour(form().edtOmschrijving, Qt::white);
}

void TSceneInhoudHandler::ButOKClick()
{
    QLineEdit* field = form().edtOmschrijving;
    // A name is required only when the scene has items, so an empty scene may be saved without
    // one.
    if (field->text().isEmpty() && definedCount() > 0) {
        setBaseColour(field, Qt::red);
        field->setFocus();
        return;
    }
    // The stored name keeps at most the first 20 characters of the field.
    setShortString(_Scene.Omschrijving, field->text().left(TfrmSceneInhoudInterface::nameLength));
    // Name and items together: a remote app never sees half of the edit.
    store()->write([this](TLoadSave& s) { s.Scenes[_SceneIndex] = _Scene; });
    // Hidden before the caller's callback runs, so that callback works on the screen beneath the
    // editor.
    hide();
    if (_callback)
        _callback(_SceneIndex);
}

void TSceneInhoudHandler::ButExitClick()
{
    hide();
}
