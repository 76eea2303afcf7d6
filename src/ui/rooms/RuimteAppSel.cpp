/*
 * Builds the room and appliance editor by hand, with fixed pixel positions on a 598 by 504 top
 * panel. The picture section and its page indicators fill the top 250 pixels. Olive sub-panels are
 * stacked on the left and the preview sits on the right. Small helpers set object names and apply
 * the shared font and colours. Every widget is given a parent panel, and the form keeps plain
 * pointers to them. The learn timer is made here with its interval, while `TRuimteAppSelHandler`
 * starts and stops it.
 */
#include "RuimteAppSel.h"

#include "Artwork.h"
#include "GradBtn.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

namespace {

// These are the left edges of the four picture columns, 146 pixels apart: each tile is 130 wide
// with a 16-pixel gap.
constexpr int tileLefts[] = {15, 161, 307, 453};
// The sub-panels' face: the darker olive of the columns.
const QColor subPanelColour(0x42, 0x55, 0x15);

// `named` sets the object name and returns the same pointer, so it can wrap a `place` call in one
// expression.
template <typename Control> Control* named(Control* control, const QString& name)
{
    control->setObjectName(name);
    return control;
}

// Every sub-panel is placed, named and given the olive face.
TPanel* subPanel(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* panel = named(place(new TPanel(parent), left, top, width, height), QLatin1String(name));
    panel->setColor(subPanelColour);
    return panel;
}

TLabel* choiceLabel(QWidget* parent, int left, int top)
{
    // Each yes/no label sits 30 pixels right of its choice picture and 5 pixels lower.
    auto* label = place(new TLabel(parent), left, top, 70, 20);
    label->setFont(arialFont(16));
    label->setFontColor(clWhite);
    return label;
}

// The code lists: white on olive, as the panels they sit on.
QComboBox* codeList(QWidget* parent, const char* name, int left, const QStringList& entries)
{
    // Both lists sit at top 40 in their panel, 60 by 26 pixels.
    auto* box = named(place(new QComboBox(parent), left, 40, 60, 26), QLatin1String(name));
    box->setFont(arialFont(16));
    box->addItems(entries);
    // Sixteen entries means all codes show in the drop-down without scrolling.
    box->setMaxVisibleItems(16);
    // A palette rather than a style sheet: style sheets cost a style of their own at start-up.
    QPalette palette = box->palette();
    // The background roles get a dark olive, and the text roles white.
    for (const QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
        palette.setColor(role, QColor(0x1A, 0x20, 0x0B));
    for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText})
        palette.setColor(role, Qt::white);
    // The highlight uses the same olive as `subPanelColour`.
    palette.setColor(QPalette::Highlight, QColor(0x42, 0x55, 0x15));
    box->setPalette(palette);
    // The drop-down view is given the same palette as the box.
    box->view()->setPalette(palette);
    return box;
}

} // namespace

TfrmRuimteAppSel::TfrmRuimteAppSel()
    : TContentForm("pnlPanel1", 598, 504)
{
    imgBackground = place(new TImage(pnlPanel1), 0, 0, 598, 504);
    imgBackground->setStretch(true);
    imgBackground->setPicture(artwork(QStringLiteral("shell/content-panel")));

    pnlAfbeeldingen = named(place(new TPanel(pnlPanel1), 0, 0, 598, 250), QStringLiteral("pnlAfbeeldingen"));
    auto* section = place(new TImage(pnlAfbeeldingen), 0, 0, 598, 250);
    section->setPicture(artwork(QStringLiteral("shell/section")));
    // Tiles 0..3 form the top row at 48 and tiles 4..7 the lower row at 144, each in column k % 4.
    // For example, k = 5 sits at left 161, top 144. Tag k is the tile's position on its page.
    for (int k = 0; k < catalogueTiles; ++k) {
        Image[k] = named(place(new TImage(pnlAfbeeldingen), tileLefts[k % 4], k < 4 ? 48 : 144, 130, 80),
            QStringLiteral("Image%1").arg(k + 1));
        Image[k]->setStretch(true);
        Image[k]->setTag(k);
    }
    // Four page indicators sit 35 pixels apart, starting at 15, along the section's top edge.
    for (int k = 0; k < 4; ++k)
        imgPIR[k] =
            named(place(new TImage(pnlAfbeeldingen), 15 + 35 * k, 3, 25, 25), QStringLiteral("imgPIR%1").arg(k + 1));

    // The code-wheel choice is at 260. Below it the dimmer panel at 335 and the code panel at 332
    // almost fully overlap.
    pnlHeeftCodeSchijf = subPanel(pnlPanel1, "pnlHeeftCodeSchijf", 0, 260, 312, 80);
    imgCodeSchijfJa = named(place(new TImage(pnlHeeftCodeSchijf), 42, 43, 25, 25), QStringLiteral("imgCodeSchijfJa"));
    imgCodeSchijfNee =
        named(place(new TImage(pnlHeeftCodeSchijf), 154, 43, 25, 25), QStringLiteral("imgCodeSchijfNee"));
    lblCodeSchijfJa = choiceLabel(pnlHeeftCodeSchijf, 72, 48);
    lblCodeSchijfNee = choiceLabel(pnlHeeftCodeSchijf, 184, 48);

    // The dimmer choice first: the code panel lies over it.
    pnlDimBaar = subPanel(pnlPanel1, "pnlDimBaar", 0, 335, 312, 80);
    imgDimJa = named(place(new TImage(pnlDimBaar), 42, 43, 25, 25), QStringLiteral("imgDimJa"));
    imgDimNee = named(place(new TImage(pnlDimBaar), 154, 43, 25, 25), QStringLiteral("imgDimNee"));
    lblDimJa = choiceLabel(pnlDimBaar, 72, 48);
    lblDimNee = choiceLabel(pnlDimBaar, 184, 48);

    pnlCode = subPanel(pnlPanel1, "pnlCode", 0, 332, 312, 80);
    QStringList letters, numbers;
    // Entry i of each list stands for letter A + i and number i + 1, so the current indexes form
    // the code directly.
    for (int i = 0; i < 16; ++i) {
        letters << QString(QChar(u'A' + i));
        numbers << QString::number(i + 1);
    }
    kanaalBox = codeList(pnlCode, "kanaalBox", 42, letters);
    nummerBox = codeList(pnlCode, "nummerBox", 145, numbers);

    pnlOmschrijving = subPanel(pnlPanel1, "pnlOmschrijving", 0, 410, 312, 80);
    edtOmschrijving = named(place(new QLineEdit(pnlOmschrijving), 16, 40, 281, 26), QStringLiteral("edtOmschrijving"));
    edtOmschrijving->setFont(arialFont(16));
    // Typed names are limited to `nameLength`, 20 characters.
    edtOmschrijving->setMaxLength(nameLength);

    // The preview shows the chosen picture with the name beneath it, wrapped over two lines at
    // most.
    pnlSelected = named(place(new TPanel(pnlPanel1), 407, 318, 130, 168), QStringLiteral("pnlSelected"));
    imgSelBackGr = place(new TImage(pnlSelected), 0, 0, 130, 168);
    imageSelected = named(place(new TImage(pnlSelected), 0, 30, 130, 80), QStringLiteral("imageSelected"));
    imageSelected->setStretch(true);
    LR1 = place(new TLabel(pnlSelected), 0, 118, 130, 36);
    LR1->setFont(arialFont(16));
    LR1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LR1->setWordWrap(true);
    LR1->setFontColor(clBlack);

    // The timer is a child of the form and ticks every 750 ms once started.
    timerLeren = new QTimer(this);
    timerLeren->setInterval(750);
}

TfrmRuimteAppSel::~TfrmRuimteAppSel() = default;
