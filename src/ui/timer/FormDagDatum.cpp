/*
 * Builds the day-or-date dialog: two panels with the same geometry, of which `ShowDagDatum` shows
 * only one, and a right-hand column of back, OK and panel-switch buttons. Each button changes the
 * working copy `_keuze` and then redraws through `ShowDagDatum`. An event filter on the date field
 * takes the date on focus-out or Enter. `FormShow` reloads `_keuze` from `NewDagDatum`, and OK
 * writes `_keuze.result()` back into `NewDagDatum`.
 */
#include "FormDagDatum.h"

#include "Artwork.h"
#include "Controls.h"
#include "GradBtn.h"
#include "Guarded.h"
#include "Language.h"
#include "OptionDialogParts.h"
#include "Utilities.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

constexpr int dialogWidth = 497;
constexpr int dialogHeight = 272;
constexpr int dialogCorner = 25;
constexpr int panelLeft = 24;
constexpr int panelTop = 24;
constexpr int panelWidth = 288;
constexpr int panelHeight = 224;
constexpr int rightColumn = 342;
constexpr int datumMaxLength = 2;
const QColor invalidColour(0xFF, 0x00, 0x00);

struct Weekdag {
    const char* name;
    TextRow caption;
    int bit;
    int left;
    int top;
};
// Listed Monday to Sunday to match the order of `_weekdagButtons`. The bits follow `DagDatum`, so
// Sunday is 1. The buttons sit in two columns, with Monday beside the every-day button on the
// first row.
constexpr Weekdag weekdagen[] = {
    {"ButMaandag", txtMaandag, 2, 151, 36},
    {"ButDinsdag", txtDinsdag, 4, 8, 82},
    {"ButWoensdag", txtWoensdag, 8, 151, 82},
    {"ButDonderdag", txtDonderdag, 16, 8, 128},
    {"ButVrijdag", txtVrijdag, 32, 151, 128},
    {"ButZaterdag", txtZaterdag, 64, 8, 174},
    {"ButZondag", txtZondag, 1, 151, 174},
};

} // namespace

TFormDagDatum::TFormDagDatum(QWidget* mainWindow)
    : TModalDialog(mainWindow, dialogWidth, dialogHeight, dialogCorner)
{
    setBackground(artwork(QStringLiteral("timer/daydate-dialog")));

    pnlDagen = captionedPanel(
        dialogPanel(this, "pnlDagen", panelLeft, panelTop, panelWidth, panelHeight, "timer/option-panel"),
        gettext(txtDayDateDays));
    ButElkeDag = dialogButton(pnlDagen, "ButElkeDag", 7, 36, gettext(txtElkeDag));
    // The loop runs over `_weekdagButtons` and indexes the table with the same `k`, so both must
    // hold 7 entries.
    for (std::size_t k = 0; k < _weekdagButtons.size(); ++k) {
        const Weekdag& dag = weekdagen[k];
        _weekdagButtons[k] = {dialogButton(pnlDagen, dag.name, dag.left, dag.top, gettext(dag.caption)), dag.bit};
    }

    pnlDatum = captionedPanel(
        dialogPanel(this, "pnlDatum", panelLeft, panelTop, panelWidth, panelHeight, "timer/option-panel"),
        gettext(txtDayDateDate));
    // At most two characters, enough for 31.
    EdDatum = place(new QLineEdit(pnlDatum), 106, 82, 63, 26);
    EdDatum->setObjectName(QStringLiteral("EdDatum"));
    EdDatum->setFont(arialFont(16));
    EdDatum->setMaxLength(datumMaxLength);
    EdDatum->setAlignment(Qt::AlignCenter);
    EdDatum->installEventFilter(this);
    // Revalidates on every keystroke, so the colour and the OK button follow the text as it is
    // typed.
    connectGuarded(EdDatum, &QLineEdit::textChanged, this, [this] { datumEdited(); });

    ButExit = dialogButton(this, "ButExit", rightColumn, 24, gettext(txtTerug));
    ButOK = dialogButton(this, "ButOK", rightColumn, 70, gettext(txtOK));
    ButDatum = dialogButton(this, "ButDatum", rightColumn, 152, gettext(txtDayDateDate));
    ButWeekdagen = dialogButton(this, "ButWeekdagen", rightColumn, 198, gettext(txtDayDateDays));

    for (const WeekdagButton& entry : _weekdagButtons) {
        // The bit is captured by value, so each button toggles only its own weekday.
        bindButton(entry.button, [this, bit = entry.bit](QObject*) {
            _keuze.toggleWeekdag(bit);
            ShowDagDatum();
        });
    }
    bindButton(ButElkeDag, [this](QObject*) {
        _keuze.chooseElkeDag();
        ShowDagDatum();
    });
    bindButton(ButWeekdagen, [this](QObject*) {
        _keuze.chooseWeekdagen();
        ShowDagDatum();
    });
    bindButton(ButDatum, [this](QObject*) {
        _keuze.chooseDatum();
        ShowDagDatum();
    });
    bindButton(ButExit, [this](QObject*) { done(Rejected); });
    bindButton(ButOK, [this](QObject*) {
        // Pressing OK leaves the field, which takes the date typed into it.
        if (_keuze.showsDatum() && !_keuze.storeDatum(EdDatum->text()))
            return;
        // A bare weekday mode with no day ticked comes back as 0 (not chosen).
        NewDagDatum = _keuze.result();
        done(Accepted);
    });
}

void TFormDagDatum::FormShow()
{
    // Starting again from `NewDagDatum` on each show drops anything left from a previous run that
    // was not accepted.
    _keuze = TDagDatumKeuze(NewDagDatum);
    ShowDagDatum();
}

void TFormDagDatum::ShowDagDatum()
{
    const bool datum = _keuze.showsDatum();
    drawSelected(ButDatum, _keuze.datumSelected());
    drawSelected(ButWeekdagen, _keuze.weekdagenSelected());
    for (const WeekdagButton& entry : _weekdagButtons)
        drawSelected(entry.button, _keuze.weekdagSelected(entry.bit));
    pnlDagen->setVisible(!datum);
    pnlDatum->setVisible(datum);
    if (datum) {
        // After `chooseDatum` the value is 1, so the field shows "1".
        EdDatum->setText(QString::number(_keuze.value()));
        EdDatum->setFocus();
    }
    // Called directly as well, so the weekday panel also resets the field colour and re-enables
    // OK.
    datumEdited();
}

void TFormDagDatum::drawSelected(TGradBtn* button, bool selected)
{
    if (selected)
        TUtilities::setButtonSelected(button);
    else
        TUtilities::setButtonNotSelected(button);
}

void TFormDagDatum::datumEdited()
{
    // Only the date panel can hold OK back; the weekday panel always has a value OK can take.
    const bool valid = !_keuze.showsDatum() || datumFromText(EdDatum->text()).has_value();
    QPalette colours = EdDatum->palette();
    // A red field background marks text that is not a date.
    colours.setColor(QPalette::Base, valid ? QColor(Qt::white) : invalidColour);
    EdDatum->setPalette(colours);
    ButOK->setEnabled(valid);
}

void TFormDagDatum::leaveDatum()
{
    // Nothing to do outside date mode, or when the field held a valid date, which is now stored.
    if (!_keuze.showsDatum() || _keuze.storeDatum(EdDatum->text()))
        return;
    // Back to the field once the focus has moved on, unless the field went away meanwhile.
    singleShotGuarded(0, EdDatum, [this] {
        if (EdDatum->isVisible() && _keuze.showsDatum())
            EdDatum->setFocus();
    });
}

bool TFormDagDatum::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EdDatum) {
        if (event->type() == QEvent::FocusOut) {
            runGuarded([this] { leaveDatum(); });
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                runGuarded([this] { _keuze.storeDatum(EdDatum->text()); });
                // Returning true consumes the key, so neither the field nor the dialog gets Enter.
                return true;
            }
        }
    }
    // All other events, and those of any other watched object, go to the base class.
    return TModalDialog::eventFilter(watched, event);
}
