/*
 * Builds the fixed layout of the settings screen on the top panel pnlExtra, a 598 x 504 area. The
 * helpers in the anonymous namespace each make one kind of control at an absolute pixel position
 * through place, give it the object name it is looked up by and style it. The constructor calls
 * them section by section. showFieldValid is the one piece used afterwards, recolouring a
 * coordinate field as its text is checked.
 */
#include "Extra.h"

#include "Artwork.h"
#include "GradBtn.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>

namespace {

// The fields and lists: white Arial 16 px on the dark green of the screens.
const QColor fieldColour(0x1A, 0x20, 0x0B);

// Sets the three background roles alike and the three text roles white, so the same dark look
// holds for combo boxes and line edits whichever of these roles they paint with; showFieldValid
// later swaps only Base.
void darkField(QWidget* field)
{
    field->setFont(arialFont(16));
    QPalette colours = field->palette();
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
        colours.setColor(role, fieldColour);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        colours.setColor(role, Qt::white);
    colours.setColor(QPalette::Highlight, QColor(0x56, 0x69, 0x2A));
    field->setPalette(colours);
}

// Every list is 26 px high; only cmbxLaden is made editable, so a new configuration name can be
// typed there.
QComboBox* comboBox(QWidget* parent, const char* name, int left, int top, int width, bool editable = false)
{
    auto* box = place(new QComboBox(parent), left, top, width, 26);
    box->setObjectName(QLatin1String(name));
    box->setEditable(editable);
    darkField(box);
    return box;
}

// 33 x 26 and centred; maxLength caps the typed characters, three for longitude degrees and two
// for latitude degrees and both minute fields.
QLineEdit* coordinateField(QWidget* parent, const char* name, int left, int top, int maxLength)
{
    auto* field = place(new QLineEdit(parent), left, top, 33, 26);
    field->setObjectName(QLatin1String(name));
    field->setMaxLength(maxLength);
    field->setAlignment(Qt::AlignCenter);
    darkField(field);
    return field;
}

// A section header: white Arial 19 px on its header picture.
TImage* header(QWidget* parent, const char* name, int left, int top, int width, TLabel*& label, const char* labelName)
{
    auto* image = place(new TImage(parent), left, top, width, 30);
    image->setObjectName(QLatin1String(name));
    image->setStretch(true);
    image->setPicture(artwork(QStringLiteral("settings/section-header")));
    // The label is a sibling laid over the picture, inset 8 px on each side (width - 16), and is
    // handed back through `label` while the picture is the return value.
    label = place(new TLabel(parent), left + 8, top, width - 16, 30);
    label->setObjectName(QLatin1String(labelName));
    label->setFont(arialFont(19));
    label->setFontColor(0xFFFFFF);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return image;
}

TLabel* textLabel(QWidget* parent, const char* name, int left, int top, int width, int pixels = 16)
{
    // The height follows the font: 16 px text gives a 22 px label, the 12 px version label an 18
    // px one.
    auto* label = place(new TLabel(parent), left, top, width, pixels + 6);
    label->setObjectName(QLatin1String(name));
    label->setFont(arialFont(pixels));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A yes/no choice picture, 25 x 25, with its label to the right.
TImage* choicePicture(QWidget* parent, const char* name, int left, int top, TLabel*& label, const char* labelName)
{
    auto* picture = place(new TImage(parent), left, top, 25, 25);
    picture->setObjectName(QLatin1String(name));
    // The label starts 31 px right of the picture (its 25 px plus a 6 px gap) and 2 px lower.
    label = textLabel(parent, labelName, left + 31, top + 2, 50);
    return picture;
}

TGradBtn* fileButton(QWidget* parent, const char* name, int left, int top)
{
    TGradBtn* button = makeStandardButton(parent, left, top, 130, 40);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

TfrmExtra::TfrmExtra()
    : TContentForm("pnlExtra", 598, 504)
{
    // Siblings made later are drawn above earlier ones, so the background comes first and
    // ImgCoords is made before the coordinate fields that lie on it.
    imgBackground = place(new TImage(pnlExtra), 0, 0, 598, 504);
    imgBackground->setStretch(true);
    imgBackground->setPicture(artwork(QStringLiteral("shell/titled-panel")));

    lblVersie = textLabel(pnlExtra, "lblVersie", 388, 8, 200, 12);
    lblVersie->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblVersie->setFontColor(0xFFFFFF);

    imgIntLang = header(pnlExtra, "imgIntLang", 7, 45, 200, lblLanguage, "lblLanguage");
    cmbxTaal = comboBox(pnlExtra, "cmbxTaal", 7, 94, 200);

    imgBestand = header(pnlExtra, "imgBestand", 224, 45, 367, lblBestand, "lblBestand");
    // 217 px wide so it ends before the buttons at 455.
    cmbxLaden = comboBox(pnlExtra, "cmbxLaden", 224, 95, 217, true);
    ButLaden = fileButton(pnlExtra, "ButLaden", 455, 88);
    ButOpslaan = fileButton(pnlExtra, "ButOpslaan", 455, 144);
    butVerwijderen = fileButton(pnlExtra, "butVerwijderen", 455, 200);
    butImport = fileButton(pnlExtra, "butImport", 263, 144);
    butExport = fileButton(pnlExtra, "butExport", 263, 200);
    // Hidden until copyWithGauge shows it for an export or import.
    Gauge1 = place(new QProgressBar(pnlExtra), 263, 251, 322, 17);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setTextVisible(false);
    Gauge1->hide();

    imgHints = header(pnlExtra, "imgHints", 7, 133, 200, lblHints, "lblHints");
    imgHintsJa = choicePicture(pnlExtra, "imgHintsJa", 33, 171, lblHintsJa, "lblHintsJa");
    imgHintsNee = choicePicture(pnlExtra, "imgHintsNee", 121, 171, lblHintsNee, "lblHintsNee");

    imgOudModel = header(pnlExtra, "imgOudModel", 7, 205, 200, lblOudModel, "lblOudModel");
    imgOudModelJa = choicePicture(pnlExtra, "imgOudModelJa", 33, 244, lblOudModelJa, "lblOudModelJa");
    imgOudModelNee = choicePicture(pnlExtra, "imgOudModelNee", 121, 244, lblOudModelNee, "lblOudModelNee");

    // The location header spans both columns, 584 px.
    imgLocatie = header(pnlExtra, "imgLocatie", 7, 286, 584, lblLocatie, "lblLocatie");
    lblLand = textLabel(pnlExtra, "lblLand", 33, 325, 210);
    cmbxLand = comboBox(pnlExtra, "cmbxLand", 33, 350, 210);
    lblPlaats = textLabel(pnlExtra, "lblPlaats", 33, 381, 210);
    cmbxPlaats = comboBox(pnlExtra, "cmbxPlaats", 33, 404, 210);
    // Behind the coordinate rows: it carries their hint while they are locked.
    ImgCoords = place(new TImage(pnlExtra), 312, 336, 265, 113);
    ImgCoords->setObjectName(QStringLiteral("ImgCoords"));
    edLonEB = coordinateField(pnlExtra, "edLonEB", 324, 350, 3);
    edLonEBmin = coordinateField(pnlExtra, "edLonEBmin", 364, 350, 2);
    cmbxLonEW = comboBox(pnlExtra, "cmbxLonEW", 404, 350, 161);
    edLatEB = coordinateField(pnlExtra, "edLatEB", 324, 404, 2);
    edLatEBmin = coordinateField(pnlExtra, "edLatEBmin", 364, 404, 2);
    cmbxLatNS = comboBox(pnlExtra, "cmbxLatNS", 404, 404, 161);

    lblDaylight = textLabel(pnlExtra, "lblDaylight", 33, 443, 270);
    lblTimeZone = textLabel(pnlExtra, "lblTimeZone", 33, 467, 270, 13);
    lblSunRise = textLabel(pnlExtra, "lblSunRise", 324, 443, 160);
    lblZonOp = textLabel(pnlExtra, "lblZonOp", 489, 443, 80);
    lblSunSet = textLabel(pnlExtra, "lblSunSet", 324, 468, 160);
    lblZonOnder = textLabel(pnlExtra, "lblZonOnder", 489, 468, 80);
}

void TfrmExtra::showFieldValid(QLineEdit* field, bool valid)
{
    QPalette colours = field->palette();
    // Only Base changes, so a field turned red returns to fieldColour once it is valid again; the
    // text stays white.
    colours.setColor(QPalette::Base, valid ? fieldColour : QColor(0xFF, 0x00, 0x00));
    field->setPalette(colours);
}
