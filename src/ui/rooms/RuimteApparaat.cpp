/*
 * Builds the rooms and appliances layout in code: a 598-wide panel holding two halves 254 pixels
 * apart, rooms above and appliances below. Each half gets a stretched section background and a
 * centred white title, then buildHalf lays out four page indicators and four tiles. Each tile is a
 * background, a stretched picture and a word-wrapping name. Every element carries its prefix and
 * index as its object name. The appliance tiles also get a state strip that starts hidden, so the
 * rooms screen shows none.
 */
#include "RuimteApparaat.h"

#include "Artwork.h"
#include "GradBtn.h"

namespace {

constexpr int panelWidth = 598;
// Tiles are 130 wide with 16 pixels between them, so each left is the previous plus 146, and the
// last tile ends at 583, inside the 598-wide panel.
constexpr int tileLefts[] = {15, 161, 307, 453};
// Indicators are 25 wide and step by 35, leaving 10 pixels between them.
constexpr int indicatorLefts[] = {15, 50, 85, 120};

TImage* sectionBackground(QWidget* parent, int top)
{
    auto* image = place(new TImage(parent), 0, top, panelWidth, 250);
    image->setStretch(true);
    image->setPicture(artwork(QStringLiteral("shell/section")));
    return image;
}

TLabel* sectionTitle(QWidget* parent, int top)
{
    auto* label = place(new TLabel(parent), 0, top, panelWidth, 30);
    label->setFont(arialFont(23));
    label->setFontColor(clWhite);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

// One half: indicators along the top, then four tiles of background, picture and name.
void buildHalf(QWidget* panel, int top, const char* indicator, const char* background, const char* picture,
    const char* name, TRuimteApparaat::Images& indicators, TRuimteApparaat::Images& backgrounds,
    TRuimteApparaat::Images& pictures, TRuimteApparaat::Labels& names)
{
    for (int k = 0; k < TRuimteApparaat::tileCount; ++k) {
        // Offsets count from the half's top: indicator at +3, tile background at +42 and 198 high,
        // picture at +72, name at +160. With top 254, the appliance pictures land at 326.
        indicators[k] = numbered(place(new TImage(panel), indicatorLefts[k], top + 3, 25, 25), indicator, k);
        backgrounds[k] = numbered(place(new TImage(panel), tileLefts[k], top + 42, 130, 198), background, k);
        pictures[k] = numbered(place(new TImage(panel), tileLefts[k], top + 72, 130, 80), picture, k);
        pictures[k]->setStretch(true);
        names[k] = numbered(place(new TLabel(panel), tileLefts[k], top + 160, 130, 36), name, k);
        names[k]->setFont(arialFont(16));
        names[k]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        names[k]->setWordWrap(true);
    }
}

} // namespace

TRuimteApparaat::TRuimteApparaat()
    : TContentForm("pnlRuimteApparaat", panelWidth, 503)
{
    imgRuimtes = sectionBackground(pnlRuimteApparaat, 0);
    imgApparaten = sectionBackground(pnlRuimteApparaat, 254);
    lblRuimtes = sectionTitle(pnlRuimteApparaat, 3);
    lblApparaten = sectionTitle(pnlRuimteApparaat, 257);
    buildHalf(pnlRuimteApparaat, 0, "imgPIR", "imgBGR", "imgR", "lblR", imgPIR, imgBGR, imgR, lblR);
    buildHalf(pnlRuimteApparaat, 254, "imgPIA", "imgBGA", "imgA", "lblA", imgPIA, imgBGA, imgA, lblA);
    for (int k = 0; k < tileCount; ++k) {
        // Below the appliance's name, inside its tile.
        imgLeds[k] =
            numbered(place(new TImage(pnlRuimteApparaat), tileLefts[k] + 33, 254 + 42 + 176, 64, 16), "imgLeds", k);
        imgLeds[k]->hide();
    }
}

TRuimteApparaat::~TRuimteApparaat() = default;
