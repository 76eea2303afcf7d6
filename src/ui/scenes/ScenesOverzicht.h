#pragma once

#include "ContentForm.h"
#include "Controls.h"

#include <QPointer>

#include <array>

// The layout of the scenes overview: sixteen scene tiles in four rows of
// four on `pnl16Scenes`, each a background picture with the scene's number
// and name. Element k of each array is the layout's element k + 1 (imgS[0]
// is imgS1) and carries that name as its object name and k as its tag.
class TfrmScenesOverzicht : public TContentForm {
    Q_OBJECT
public:
    static constexpr int sceneCount = 16;

    TfrmScenesOverzicht();

    // The top panel.
    QPointer<TPanel>& pnl16Scenes = _topPanel;
    TImage* imgBackground;
    std::array<TImage*, sceneCount> imgS;
    std::array<TLabel*, sceneCount> lblNr;
    std::array<TLabel*, sceneCount> lblS;
};
