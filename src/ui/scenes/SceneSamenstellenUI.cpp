/*
 * Moves the selection of the scene composer's grids to a clicked tile, or clears it on every tile.
 */
#include "SceneSamenstellenUI.h"

void TSceneSamenstellenUIHandler::deselectAll()
{
    for (int position = 0; position < tileCount(); ++position)
        tile(position).deselect();
}

bool TSceneSamenstellenUIHandler::selectClicked(QObject* Sender)
{
    // Read before validClick(), which leaves the clicked tile's index in _currentSelectedIndex.
    const int oldIndex = _currentSelectedIndex;
    if (!validClick(Sender))
        return false;
    if (oldIndex >= 0 && oldIndex < tileCount())
        tile(oldIndex).deselect();
    tile(_currentSelectedIndex).select();
    return true;
}
