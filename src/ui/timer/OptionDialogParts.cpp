/*
 * Builds the widgets the timer entry dialogs share: a panel with a stretched background picture,
 * centred plain-text labels, named standard buttons, a helper that marks one of two buttons
 * chosen, and a two-character number field. Each builder places the widget with place, names it
 * and returns it, so the caller can keep the pointer as a member.
 */
#include "OptionDialogParts.h"

#include "Artwork.h"
#include "GradBtn.h"
#include "Utilities.h"

#include <QMouseEvent>

TPanel* dialogPanel(QWidget* dialog, const char* name, int left, int top, int width, int height, const char* picture)
{
    auto* panel = place(new TPanel(dialog), left, top, width, height);
    panel->setObjectName(QLatin1String(name));
    // The picture is stretched over the panel's full size, so it lies under every child added to
    // the panel later.
    auto* background = place(new TImage(panel), 0, 0, width, height);
    background->setStretch(true);
    background->setPicture(artwork(QLatin1String(picture)));
    return panel;
}

TPanel* captionedPanel(TPanel* panel, const QString& caption)
{
    TUtilities::SetPanelCaption(panel, caption);
    return panel;
}

TLabel* dialogLabel(QWidget* parent, int left, int top, int width, int height, int pixels)
{
    auto* label = place(new TLabel(parent), left, top, width, height);
    label->setFont(arialFont(pixels));
    label->setFontColor(clBlack);
    label->setAlignment(Qt::AlignCenter);
    // Plain text keeps label text from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

TGradBtn* dialogButton(
    QWidget* parent, const char* name, int left, int top, const QString& caption, int width, int height)
{
    TGradBtn* button = makeStandardButton(parent, left, top, width, height, caption);
    button->setObjectName(QLatin1String(name));
    return button;
}

void choose(TGradBtn* chosen, TGradBtn* other)
{
    TUtilities::setButtonSelected(chosen);
    TUtilities::setButtonNotSelected(other);
}

TNumberField::TNumberField(QWidget* parent, const char* name, int fontPixels)
    : QLineEdit(parent)
{
    setObjectName(QLatin1String(name));
    setFont(arialFont(fontPixels));
    // Two characters cover every value the time checks accept, up to 59.
    setMaxLength(2);
    setAlignment(Qt::AlignCenter);
    showValid(true);
}

void TNumberField::showValid(bool valid)
{
    _valid = valid;
    QPalette colours = palette();
    colours.setColor(QPalette::Base, valid ? QColor(Qt::white) : QColor(0xFF, 0x00, 0x00));
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
}

void TNumberField::mousePressEvent(QMouseEvent* event)
{
    // The base handler runs first because it places the cursor and would drop a selection made
    // before it.
    QLineEdit::mousePressEvent(event);
    selectAll();
}
