/*
 * Keeps a row of page-indicator images, at most `maxIndicators`, each drawn as selected, enabled
 * or disabled and forwarding clicks to one handler. `create` cuts every old connection and resets
 * the count and selection. `addIndicator` appends images and tags each with its index.
 * `setIndicator` recomputes every state from the chosen page and the total item count. Each
 * indicator keeps its connection, so disabling can cut it and destruction can disconnect it.
 */
#include "IndicatorHandler.h"

#include "Controls.h"
#include "Guarded.h"
#include "ImageFetcher.h"

TIndicatorHandler::~TIndicatorHandler()
{
    // The pictures belong to the screen's layout and may outlive this handler.
    for (auto& indicator : RAI)
        QObject::disconnect(indicator.click);
}

void TIndicatorHandler::create(int aNrPerIndicator, ClickHandler aClicked)
{
    // Cut before resetting, so images from an earlier setup stop calling the old handler.
    for (auto& indicator : RAI) {
        QObject::disconnect(indicator.click);
        indicator = {};
    }
    _NrPerIndicator = aNrPerIndicator;
    _Clicked = std::move(aClicked);
    _indicatorCount = 0;
    _selectedIndicator = -1;
}

void TIndicatorHandler::addIndicator(TImage* image)
{
    // Images beyond `maxIndicators` are dropped without notice.
    if (_indicatorCount >= maxIndicators)
        return;
    TIndicatorUI& indicator = RAI[_indicatorCount];
    indicator.image = image;
    indicator.state = ISEnabled;
    // The tag is the indicator's index; the click handler reads it to know which page was chosen.
    image->setTag(_indicatorCount);
    bindClick(indicator);
    ++_indicatorCount;
}

void TIndicatorHandler::setIndicator(int anIndex, int total)
{
    for (int i = 0; i < _indicatorCount; ++i) {
        IndicatorState state = ISEnabled;
        // Indicator i starts at item i * `_NrPerIndicator`. With 10 per indicator and a total of
        // 25, indicators 0 to 2 (starting at 0, 10, 20) stay usable and 3 (30 > 25) is disabled. A
        // total of exactly 20 keeps indicator 2 enabled. Disabled wins over selected.
        if (total < i * _NrPerIndicator)
            state = ISDisabled;
        else if (i == anIndex)
            state = ISSelected;
        setIndicatorState(RAI[i], state);
    }
    // Stored as given, even when that indicator came out disabled or does not exist.
    _selectedIndicator = anIndex;
}

void TIndicatorHandler::setIndicatorState(TIndicatorUI& indicator, IndicatorState state)
{
    const TImageFetcher& pictures = TImageFetcher::instance();
    indicator.state = state;
    switch (state) {
    case ISSelected:
        indicator.image->setPicture(pictures.imgPIsel);
        bindClick(indicator);
        break;
    case ISEnabled:
        indicator.image->setPicture(pictures.imgPINotSel);
        bindClick(indicator);
        break;
    case ISDisabled:
        indicator.image->setPicture(pictures.imgPIDisabled);
        QObject::disconnect(indicator.click);
        break;
    }
}

void TIndicatorHandler::bindClick(TIndicatorUI& indicator)
{
    // Switching between selected and enabled would otherwise connect twice and run the handler
    // twice per click.
    if (indicator.click)
        return; // already bound
    indicator.click =
        connectGuarded(indicator.image, &TImage::clicked, indicator.image, [clicked = _Clicked](TImage* sender) {
            if (clicked)
                clicked(sender);
        });
}
