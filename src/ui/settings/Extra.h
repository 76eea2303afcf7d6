#pragma once

#include "ContentForm.h"
#include "Controls.h"

#include <QPointer>

class QComboBox;
class QLineEdit;
class QProgressBar;
class TGradBtn;

// The layout of the settings screen on `pnlExtra`: the language, the named
// configurations with load, save, delete, import and export, hints and code
// wheels as yes/no pictures, the location (country and city, or the user's
// own coordinates), the time-zone state and today's sunrise and sunset.
class TfrmExtra : public TContentForm {
    Q_OBJECT
public:
    TfrmExtra();

    // The top panel.
    QPointer<TPanel>& pnlExtra = _topPanel;
    TImage* imgBackground;
    TLabel* lblVersie;

    TImage* imgIntLang;
    TLabel* lblLanguage;
    QComboBox* cmbxTaal;

    TImage* imgBestand;
    TLabel* lblBestand;
    QComboBox* cmbxLaden;
    TGradBtn* ButLaden;
    TGradBtn* ButOpslaan;
    TGradBtn* butVerwijderen;
    TGradBtn* butImport;
    TGradBtn* butExport;
    QProgressBar* Gauge1;

    TImage* imgHints;
    TLabel* lblHints;
    TImage* imgHintsJa;
    TImage* imgHintsNee;
    TLabel* lblHintsJa;
    TLabel* lblHintsNee;

    TImage* imgOudModel;
    TLabel* lblOudModel;
    TImage* imgOudModelJa;
    TImage* imgOudModelNee;
    TLabel* lblOudModelJa;
    TLabel* lblOudModelNee;

    TImage* imgLocatie;
    TLabel* lblLocatie;
    TLabel* lblLand;
    QComboBox* cmbxLand;
    TLabel* lblPlaats;
    QComboBox* cmbxPlaats;
    TImage* ImgCoords;
    QLineEdit* edLonEB;
    QLineEdit* edLonEBmin;
    QComboBox* cmbxLonEW;
    QLineEdit* edLatEB;
    QLineEdit* edLatEBmin;
    QComboBox* cmbxLatNS;

    TLabel* lblDaylight;
    TLabel* lblTimeZone;
    TLabel* lblSunRise;
    TLabel* lblZonOp;
    TLabel* lblSunSet;
    TLabel* lblZonOnder;

    // A coordinate field red while its text is not a whole number in range.
    static void showFieldValid(QLineEdit* field, bool valid);
};
