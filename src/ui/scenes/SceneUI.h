#pragma once

class TImage;
class TLabel;
class TfrmScenesOverzicht;

// One scene tile of the overview: its background picture, number and name.
// Selected, it shows the dark background with white text; otherwise the
// light one with black text.
class TSceneUI {
public:
    TSceneUI(TfrmScenesOverzicht& aForm, int sceneIndex);

    void select();
    void deselect();
    bool isSelected() const { return _selected; }

    TLabel* nameLabel() const { return _lblOmschrijving; }

private:
    void show(bool selected);

    TLabel* _lblNr;
    TLabel* _lblOmschrijving;
    TImage* _image;
    bool _selected = false;
};
