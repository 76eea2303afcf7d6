/*
 * Builds the scenes overview: a stretched background and, for each scene, a tile picture with a
 * number label and a name label, all at fixed coordinates.
 */
#include "ScenesOverzicht.h"

#include "Artwork.h"

namespace {

// Scene k sits in column k % 4 and row k / 4: scene 6 has left 307 and top 153.
constexpr int tileLefts[] = {16, 161, 307, 453};
constexpr int tileTops[] = {36, 153, 270, 387};

// Numbered as the layout names it, with its scene as its tag.
template <typename Control> Control* sceneElement(Control* control, const char* prefix, int k)
{
    numbered(control, prefix, k)->setTag(k);
    return control;
}

TLabel* tileLabel(QWidget* panel, const char* prefix, int k, int top, int height)
{
    auto* label = sceneElement(place(new TLabel(panel), tileLefts[k % 4], top, 130, height), prefix, k);
    label->setFont(arialFont(16));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Plain text, so a scene name is never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TfrmScenesOverzicht::TfrmScenesOverzicht()
    : TContentForm("pnl16Scenes", 598, 504)
{
    imgBackground = place(new TImage(pnl16Scenes), 0, 0, 598, 504);
    imgBackground->setStretch(true);
    imgBackground->setPicture(artwork(QStringLiteral("shell/titled-panel")));
    for (int k = 0; k < sceneCount; ++k) {
        const int top = tileTops[k / 4];
        imgS[k] = sceneElement(place(new TImage(pnl16Scenes), tileLefts[k % 4], top, 130, 116), "imgS", k);
        imgS[k]->setStretch(true);
        lblNr[k] = tileLabel(pnl16Scenes, "lblNr", k, top + 12, 18);
        lblNr[k]->setAlignment(Qt::AlignCenter);
        lblNr[k]->setText(QString::number(k + 1));
        // The name label sits 44 below the tile's top and wraps long names.
        lblS[k] = tileLabel(pnl16Scenes, "lblS", k, top + 44, 36);
        lblS[k]->setWordWrap(true);
    }
}
