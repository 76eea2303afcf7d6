/*
 * Builds the layout of the timer program screen: the background, ten program lines with four
 * labels each, the scroll arrows with their counters, the limit label and the two hidden target
 * panels. Every line panel and its labels are tagged with the line's index. The target panels are
 * made without a parent, and the destructor deletes them unless they are already gone. setCounter
 * keeps a counter's right edge fixed as its number widens.
 */
#include "Timer.h"

#include "Artwork.h"
#include "ImageFetcher.h"

#include <QFontMetrics>

namespace {

// One top per line, roughly 36 pixels apart. The last line ends at 440, above the lower arrow at
// 448.
constexpr int lineTops[] = {92, 127, 163, 199, 235, 270, 306, 342, 378, 414};
constexpr int targetLeft = 12;
constexpr int targetTop = 270;
constexpr int counterWidth = 24;

TLabel* lineLabel(TPanel* line, int left, int width, Qt::Alignment alignment)
{
    // All four labels sit 4 pixels down inside the 26-pixel line panel.
    auto* label = place(new TLabel(line), left, 4, width, 18);
    label->setFont(arialFont(16));
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

TLabel* targetLabel(QWidget* panel, const char* name, int top, int height)
{
    auto* label = place(new TLabel(panel), 0, top, 130, height);
    label->setObjectName(QLatin1String(name));
    label->setFont(arialFont(14));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

TLabel* counter(QWidget* panel, const char* name, int top)
{
    // Placed so that its right edge is at counterRight; setCounter keeps it there.
    auto* label = place(new TLabel(panel), TfrmTimer::counterRight - counterWidth, top, counterWidth, 20);
    label->setObjectName(QLatin1String(name));
    QFont font = arialFont(16);
    font.setBold(true);
    label->setFont(font);
    label->setFontColor(0xFFFFFF);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A target panel, hidden, with its background picture over the whole of it.
TPanel* targetPanel(const char* name, int height, TImage*& background)
{
    // The panel has no parent because it is shown elsewhere; the destructor frees it.
    auto* panel = place(new TPanel, targetLeft, targetTop, 130, height);
    panel->setObjectName(QLatin1String(name));
    panel->hide();
    background = place(new TImage(panel), 0, 0, 130, height);
    background->setStretch(true);
    return panel;
}

} // namespace

TfrmTimer::TfrmTimer()
    : TContentForm("pnlTimer", 601, 504)
{
    const TImageFetcher& pictures = TImageFetcher::instance();
    imgBackground = place(new TImage(pnlTimer), 0, 0, 601, 504);
    imgBackground->setStretch(true);
    imgBackground->setPicture(artwork(QStringLiteral("timer/timer-panel")));

    for (int i = 0; i < lineCount; ++i) {
        TPlineWidgets& line = plines[static_cast<std::size_t>(i)];
        line.PLine = numbered(place(new TPanel(pnlTimer), 4, lineTops[i], 590, 26), "pline", i);
        // The tag is the line index, so a click on the panel or on any of its labels identifies
        // the line.
        line.PLine->setTag(i);
        line.LM = lineLabel(line.PLine, 4, 98, Qt::AlignLeft);
        line.LD = lineLabel(line.PLine, 107, 174, Qt::AlignHCenter);
        line.LT = lineLabel(line.PLine, 286, 204, Qt::AlignLeft);
        line.LA = lineLabel(line.PLine, 495, 90, Qt::AlignLeft);
        for (TLabel* label : line.labels())
            label->setTag(i);
    }

    LinesUp = place(new TPressImage(pnlTimer), 552, 40, 40, 40);
    LinesUp->setObjectName(QStringLiteral("LinesUp"));
    LinesUp->setPictures(pictures.imgPlineUpD, pictures.imgPlineUpU);
    LinesDn = place(new TPressImage(pnlTimer), 552, 448, 40, 40);
    LinesDn->setObjectName(QStringLiteral("LinesDn"));
    LinesDn->setPictures(pictures.imgPlineDnD, pictures.imgPlineDnU);
    lblUp = counter(pnlTimer, "lblUp", 50);
    lblDown = counter(pnlTimer, "lblDown", 458);

    lblLimit = place(new TLabel(pnlTimer), 8, 446, 500, 50);
    lblLimit->setObjectName(QStringLiteral("lblLimit"));
    lblLimit->setFont(arialFont(13));
    lblLimit->setFontColor(0x0000B0); // dark red
    lblLimit->setWordWrap(true);
    lblLimit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblLimit->hide();

    // The background pointer is written into the struct through the reference parameter.
    selectedApp = targetPanel("selectedApp", 190, appTarget.background);
    appTarget.panel = selectedApp;
    appTarget.lblRuimte = targetLabel(selectedApp, "lblTmrRuimte", 10, 36);
    appTarget.imgApparaat = place(new TImage(selectedApp), 0, 55, 130, 80);
    appTarget.imgApparaat->setObjectName(QStringLiteral("imgTmrApparaat"));
    appTarget.lblApparaat = targetLabel(selectedApp, "lblTmrApparaat", 144, 36);

    SelectedScene = targetPanel("SelectedScene", 116, sceneTarget.background);
    sceneTarget.panel = SelectedScene;
    sceneTarget.lblNr = targetLabel(SelectedScene, "lblTmrSceneNr", 25, 20);
    sceneTarget.lblScene = targetLabel(SelectedScene, "lblTmrScene", 50, 36);
}

TfrmTimer::~TfrmTimer()
{
    // The target panels go with the form, wherever the screen has put them
    // (unless their host has freed them first): their clicks reach the screen.
    for (const QPointer<TPanel>& panel : {selectedApp, SelectedScene})
        delete panel.data();
}

void TfrmTimer::setCounter(TLabel* counter, int value)
{
    counter->setText(QString::number(value));
    // The width is at least 24 pixels, or else the text's advance plus 2. For example, a text 30
    // pixels wide gives 32, so the label starts at 519.
    const int width = std::max(counterWidth, QFontMetrics(counter->font()).horizontalAdvance(counter->text()) + 2);
    // Only the left edge and the width change; the top and height stay as they are.
    counter->setGeometry(counterRight - width, counter->y(), width, counter->height());
}
