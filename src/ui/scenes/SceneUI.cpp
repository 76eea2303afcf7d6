/*
 * Draws one overview tile as selected or not and keeps the flag that isSelected() returns.
 */
#include "SceneUI.h"

#include "GradBtn.h"
#include "ImageFetcher.h"
#include "ScenesOverzicht.h"

// at() throws std::out_of_range for a scene index outside the form's arrays.
TSceneUI::TSceneUI(TfrmScenesOverzicht& aForm, int sceneIndex)
    : _lblNr(aForm.lblNr.at(sceneIndex))
    , _lblOmschrijving(aForm.lblS.at(sceneIndex))
    , _image(aForm.imgS.at(sceneIndex))
{
}

void TSceneUI::select()
{
    show(true);
}

void TSceneUI::deselect()
{
    show(false);
}

void TSceneUI::show(bool selected)
{
    _selected = selected;
    const TImageFetcher& pictures = TImageFetcher::instance();
    _image->setPicture(selected ? pictures.imgSceneSelected : pictures.imgSceneNotSelected);
    for (TLabel* label : {_lblNr, _lblOmschrijving})
        label->setFontColor(selected ? clWhite : clBlack);
}
