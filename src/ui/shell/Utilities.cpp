/*
 * Static helpers for the shell screens: the tag of a clicked label or image, a centred caption on
 * a panel, drawing buttons selected or not, and counting program-table entries. The rest pass
 * straight through to the free functions of the same name.
 */
#include "Utilities.h"

#include "Controls.h"
#include "GradBtn.h"
#include "HidCtrl.h"
#include "Outline.h"
#include "Rounding.h"

#include <QFont>

namespace {
constexpr int captionTop = 4;
constexpr int captionHeight = 25;
} // namespace

int TUtilities::getTag(const QObject* Sender)
{
    // Returns -1 when the sender is neither a `TLabel` nor a `TImage`, which includes a null
    // sender.
    if (const auto* label = qobject_cast<const TLabel*>(Sender))
        return label->tag();
    if (const auto* picture = qobject_cast<const TImage*>(Sender))
        return picture->tag();
    return -1;
}

void TUtilities::SetPanelCaption(QWidget* aPanel, const QString& aCaption)
{
    // Looked up by object name among direct children only, so repeated calls reuse one caption
    // label instead of stacking new ones.
    auto* caption = aPanel->findChild<TLabel*>(QLatin1String(panelCaptionName), Qt::FindDirectChildrenOnly);
    if (!caption) {
        caption = new TLabel(aPanel);
        caption->setObjectName(QLatin1String(panelCaptionName));
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(15);
        caption->setFont(font);
        caption->setFontColor(clWhite);
        caption->setAlignment(Qt::AlignCenter);
        caption->setTextFormat(Qt::PlainText);
        caption->show();
    }
    caption->setText(aCaption);
    // Width follows the text and height is fixed. For example, a 300 px panel and a 101 px caption
    // give (300 − 101) / 2 = 99.5, which rounds half to even to 100.
    caption->resize(caption->sizeHint().width(), captionHeight);
    caption->move(roundHalfEven((aPanel->width() - caption->width()) / 2.0), captionTop);
}

void TUtilities::RoundButtons(QWidget* Sender)
{
    roundButtonsOf(Sender);
}

void TUtilities::setButtonSelected(TGradBtn* aButton)
{
    aButton->setButtonSelected(true);
}

void TUtilities::setButtonNotSelected(TGradBtn* aButton)
{
    aButton->setButtonSelected(false);
}

int TUtilities::EntriesUsedInProgTable(const ProgAktieList& AktieListObject)
{
    return EntriesUsedInProgTable(AktieListObject.list());
}

int TUtilities::EntriesUsedInProgTable(const KeyedAktieList& actions)
{
    int entries = 0;
    // A null action counts as 1 entry. For example, three actions of which one is a wake-up take 1
    // + 1 + 10 = 12 entries.
    for (const auto& [key, aktie] : actions)
        entries += aktie && aktie->WakeUpInterval() != 0 ? 10 : 1;
    return entries;
}

bool TUtilities::IsZolvoConnected(bool silent)
{
    return ::IsZolvoConnected(silent);
}

bool TUtilities::IsValidCode(int aCode, bool silent)
{
    return ::IsValidCode(aCode, silent);
}

Picture TUtilities::ReadCustomPicture(const QString& aFileName)
{
    return ::ReadCustomPicture(aFileName);
}

int TUtilities::Bitmap24UnusedIndex(const Picture& aBitmap)
{
    return ::Bitmap24UnusedIndex(aBitmap);
}
