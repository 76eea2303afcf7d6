#pragma once

#include "ContentForm.h"
#include "Controls.h"

#include <QPointer>

#include <array>

class QLineEdit;

// The layout of the scene editor: eight item tiles in two rows of four
// below a title band with the two page indicators, and the scene's name
// below the tiles. Element k of each array is the layout's element k + 1
// (imgSI[0] is imgSI1) and carries that name as its object name.
class TfrmSceneInhoudInterface : public TContentForm {
    Q_OBJECT
public:
    static constexpr int tileCount = 8;
    static constexpr int nameLength = 20;
    using Images = std::array<TImage*, tileCount>;
    using Labels = std::array<TLabel*, tileCount>;

    TfrmSceneInhoudInterface();
    ~TfrmSceneInhoudInterface() override;

    // The top panel.
    QPointer<TPanel>& pnlScene = _topPanel;
    TImage* imgBackground;
    TImage* imgTitleBand;

    // Per tile: background, room name, appliance picture, appliance name, state strip.
    Images imgSI;
    Labels lblSR;
    Images imgSA;
    Labels lblSA;
    Images imgSL;
    std::array<TImage*, 2> imgPI;

    TLabel* Label1;
    QLineEdit* edtOmschrijving;
};
