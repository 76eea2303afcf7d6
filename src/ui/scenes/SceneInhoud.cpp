/*
 * Builds the scene contents panel in code. It holds a stretched background, the section band
 * across the top, tiles four to a row, two page indicators, and the name field with its label.
 * Each tile stacks a background, a room name, a stretched appliance picture, an appliance name and
 * a state strip. Every element carries its prefix and index as its object name.
 */
#include "SceneInhoud.h"

#include "Artwork.h"
#include "GradBtn.h"

#include <QLineEdit>

namespace {

constexpr int panelWidth = 598;
constexpr int panelHeight = 504;
constexpr int tileLefts[] = {15, 161, 307, 453};
constexpr int tileTops[] = {36, 235};
// The dark band of the section artwork, with its shadow line.
constexpr int titleBandHeight = 38;

TLabel* tileName(QWidget* parent, const char* prefix, int k, int left, int top)
{
    auto* label = numbered(place(new TLabel(parent), left, top, 130, 36), prefix, k);
    label->setFont(arialFont(16));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    // Plain text keeps a name that looks like markup from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

TfrmSceneInhoudInterface::TfrmSceneInhoudInterface()
    : TContentForm("pnlScene", panelWidth, panelHeight)
{
    imgBackground = place(new TImage(pnlScene), 0, 0, panelWidth, panelHeight);
    imgBackground->setStretch(true);
    imgBackground->setPicture(artwork(QStringLiteral("shell/content-panel")));
    // The top of a section: the band the caption and the page indicators sit on.
    imgTitleBand = place(new TImage(pnlScene), 0, 0, panelWidth, titleBandHeight);
    imgTitleBand->setPicture(artwork(QStringLiteral("shell/section")));

    for (int k = 0; k < tileCount; ++k) {
        const int left = tileLefts[k % 4];
        // k / 4 picks the row from tileTops' two entries, so tile 5 sits at left 161 and top 235.
        const int top = tileTops[k / 4];
        imgSI[k] = numbered(place(new TImage(pnlScene), left, top, 130, 198), "imgSI", k);
        lblSR[k] = tileName(pnlScene, "lblSR", k, left, top + 12);
        imgSA[k] = numbered(place(new TImage(pnlScene), left, top + 50, 130, 80), "imgSA", k);
        imgSA[k]->setStretch(true);
        lblSA[k] = tileName(pnlScene, "lblSA", k, left, top + 132);
        // The strip sits 179 below the tile's top, and left + 33 centres its 64 pixels in the
        // 130-wide tile.
        imgSL[k] = numbered(place(new TImage(pnlScene), left + 33, top + 179, 64, 16), "imgSL", k);
    }
    imgPI[0] = numbered(place(new TImage(pnlScene), 24, 2, 25, 25), "imgPI", 0);
    imgPI[1] = numbered(place(new TImage(pnlScene), 56, 2, 25, 25), "imgPI", 1);

    Label1 = place(new TLabel(pnlScene), 16, 444, 110, 20);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(arialFont(16));
    Label1->setFontColor(clBlack);
    edtOmschrijving = place(new QLineEdit(pnlScene), 128, 440, 281, 26);
    edtOmschrijving->setObjectName(QStringLiteral("edtOmschrijving"));
    edtOmschrijving->setFont(arialFont(16));
    // The edit accepts at most nameLength characters.
    edtOmschrijving->setMaxLength(nameLength);
}

TfrmSceneInhoudInterface::~TfrmSceneInhoudInterface() = default;
