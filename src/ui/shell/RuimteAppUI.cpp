/*
 * Lays out one page of selectable tiles with page indicators. Each `TRuimteAppUI` groups the
 * widgets of one tile, tags them with the tile's position and routes their clicks and
 * double-clicks to the grid handler; select and deselect swap the background picture and label
 * colour. `TRuimteAppUIHandler` holds up to `_itemsPerPage` tiles and tracks the selected position
 * on the current page. It drives the indicator handler: changing the page refills the tiles
 * through `fill` and selects the first tile. A tile's absolute index is page * `_itemsPerPage` +
 * position.
 */
#include "RuimteAppUI.h"

#include "Controls.h"
#include "GradBtn.h"
#include "Guarded.h"
#include "ImageFetcher.h"
#include "Utilities.h"

#include <QWidget>

#include <algorithm>

TRuimteAppUI::TRuimteAppUI(TRuimteAppUIHandler* aHandler, int position, TImage* aBgImage, TImage* anImage,
    TLabel* aLbl, TImage* aLedImage, TLabel* aSubLbl)
    : RuimteHandler(aHandler)
    , bgImage(aBgImage)
    , image(anImage)
    , lbl(aLbl)
    , ledImage(aLedImage)
    , subLbl(aSubLbl)
{
    // A tile may lack any widget; null ones are skipped. The tag is read back by `validClick`.
    for (TImage* element : {bgImage, image, ledImage}) {
        if (element) {
            element->setTag(position);
            route(element);
        }
    }
    for (TLabel* element : {lbl, subLbl}) {
        if (element) {
            element->setTag(position);
            route(element);
        }
    }
}

TRuimteAppUI::~TRuimteAppUI()
{
    // The widgets belong to the screen's layout and may outlive the grid.
    for (const auto& connection : _connections)
        QObject::disconnect(connection);
}

void TRuimteAppUI::route(TImage* element)
{
    // Each connection captures the grid handler, not this tile.
    TRuimteAppUIHandler* grid = RuimteHandler;
    _connections.push_back(
        connectGuarded(element, &TImage::clicked, element, [grid](TImage* sender) { grid->fillClicked(sender); }));
    _connections.push_back(connectGuarded(
        element, &TImage::doubleClicked, element, [grid](TImage* sender) { grid->fillDblClicked(sender); }));
}

void TRuimteAppUI::route(TLabel* element)
{
    TRuimteAppUIHandler* grid = RuimteHandler;
    _connections.push_back(
        connectGuarded(element, &TLabel::clicked, element, [grid](TLabel* sender) { grid->fillClicked(sender); }));
    _connections.push_back(connectGuarded(
        element, &TLabel::doubleClicked, element, [grid](TLabel* sender) { grid->fillDblClicked(sender); }));
}

void TRuimteAppUI::select()
{
    _selected = true;
    if (bgImage)
        bgImage->setPicture(TImageFetcher::instance().imgSelected);
    for (TLabel* label : {lbl, subLbl})
        if (label)
            label->setFontColor(clWhite);
}

void TRuimteAppUI::deselect()
{
    _selected = false;
    if (bgImage)
        bgImage->setPicture(TImageFetcher::instance().imgNotSelected);
    for (TLabel* label : {lbl, subLbl})
        if (label)
            label->setFontColor(clBlack);
}

TRuimteAppUIHandler::TRuimteAppUIHandler(bool isRuimte, int anItemsPerPage)
    : _isRuimte(isRuimte)
    , _itemsPerPage(anItemsPerPage)
{
}

TRuimteAppUIHandler::~TRuimteAppUIHandler() = default;

// With 8 per page on page 2, a click on tag 3 gives absolute index 19. If `lastSelectable` is 17,
// the old index is restored and the click is refused.
bool TRuimteAppUIHandler::validClick(QObject* Sender)
{
    const int oldIndex = _currentSelectedIndex;
    const int position = TUtilities::getTag(Sender);
    // A tag outside the tiles is refused without touching the selection.
    if (position < 0 || position >= tileCount())
        return false;
    _currentSelectedIndex = position;
    if (AbsSelectedIndex() <= lastSelectable())
        return true;
    _currentSelectedIndex = oldIndex;
    return false;
}

void TRuimteAppUIHandler::fillClicked(QObject* Sender)
{
    // Read first, because `validClick` overwrites the index.
    const int oldIndex = _currentSelectedIndex;
    if (!validClick(Sender))
        return;
    // The old index may lie outside the tiles; then nothing is deselected.
    if (oldIndex >= 0 && oldIndex < tileCount())
        tile(oldIndex).deselect();
    tile(_currentSelectedIndex).select();
}

void TRuimteAppUIHandler::create(QWidget* aMainParent, QWidget* aButParent)
{
    _parent = aMainParent;
    _parentBut = aButParent;
    // Items per page becomes items per indicator, so indicator i covers items from i *
    // `_itemsPerPage`.
    _indicatorHandler.create(_itemsPerPage, [this](QObject* sender) { clickPageIndicator(sender); });
}

void TRuimteAppUIHandler::addTile(TImage* aBgImage, TImage* anImage, TLabel* aLbl, TImage* aLedImage, TLabel* aSubLbl)
{
    // Extra tiles are dropped; the count before the push is the new tile's 0-based position.
    if (tileCount() >= _itemsPerPage)
        return;
    _RAUI.push_back(std::make_unique<TRuimteAppUI>(this, tileCount(), aBgImage, anImage, aLbl, aLedImage, aSubLbl));
}

void TRuimteAppUIHandler::addIndicator(TImage* image)
{
    _indicatorHandler.addIndicator(image);
}

void TRuimteAppUIHandler::setIndicator(int anIndex)
{
    // Hidden while the tiles change, so the old page never shows half replaced.
    const bool hidePanel = _contentPanel && !_contentPanel->isHidden();
    if (hidePanel)
        _contentPanel->hide();
    const int oldPage = _indicatorHandler.selectedIndicator();
    _indicatorHandler.setIndicator(anIndex, indicatorTotal());
    // The page's first item: page 2 with 8 per page fills from 16.
    fill(_indicatorHandler.selectedIndicator() * _itemsPerPage);
    // Only a page change moves the selection to the first tile. Through `validClick`, that tile
    // can still be refused.
    if (oldPage != _indicatorHandler.selectedIndicator() && tileCount() > 0)
        fillClicked(tile(0).bgImage);
    if (hidePanel)
        _contentPanel->show();
}

void TRuimteAppUIHandler::clickPageIndicator(QObject* Sender)
{
    setIndicator(TUtilities::getTag(Sender));
}

int TRuimteAppUIHandler::pageOrZero() const
{
    // Before any page is chosen the indicator index is -1, counted as page 0.
    return std::max(_indicatorHandler.selectedIndicator(), 0);
}

int TRuimteAppUIHandler::AbsSelectedIndex() const
{
    return pageOrZero() * _itemsPerPage + _currentSelectedIndex;
}

void TRuimteAppUIHandler::draw()
{
    // Selects tile 0 directly, without `validClick`, and deselects every other tile.
    for (int position = 0; position < tileCount(); ++position) {
        if (position == 0)
            tile(position).select();
        else
            tile(position).deselect();
    }
    _currentSelectedIndex = 0;
}
