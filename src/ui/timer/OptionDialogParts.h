#pragma once

#include "Controls.h"

#include <QLineEdit>
#include <QString>

class TGradBtn;

// Pieces the timer entry dialogs share.

// The captioned panel on a dialog's left, over its background picture.
TPanel* dialogPanel(QWidget* dialog, const char* name, int left, int top, int width, int height, const char* picture);

// A label in the dialogs' black Arial, centred.
TLabel* dialogLabel(QWidget* parent, int left, int top, int width, int height, int pixels);

inline constexpr int dialogButtonWidth = 130;

// The panel with its caption drawn along its top (SetPanelCaption).
TPanel* captionedPanel(TPanel* panel, const QString& caption);

// An option or command button (130 x 40 unless given).
TGradBtn* dialogButton(
    QWidget* parent, const char* name, int left, int top, const QString& caption, int width = 130, int height = 40);

// Draws `chosen` selected and `other` not.
void choose(TGradBtn* chosen, TGradBtn* other);

// A short number field that selects its whole text when clicked into, so
// typing replaces it. Its face turns red while its text is invalid.
class TNumberField : public QLineEdit {
public:
    TNumberField(QWidget* parent, const char* name, int fontPixels);

    void showValid(bool valid);
    bool shownValid() const { return _valid; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool _valid = true;
};
