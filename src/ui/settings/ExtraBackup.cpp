// The named configurations of the settings screen: save, load, delete,
// export and import, on NamedConfigurations.
#include "ExtraHandler.h"

#include "BaseForm.h"
#include "Clock.h"
#include "Extra.h"
#include "FormMigratie.h"
#include "GradBtn.h"
#include "Guarded.h"
#include "Language.h"
#include "LoadSave.h"
#include "Melding.h"
#include "NamedConfigurations.h"
#include "StoreError.h"

#include <QApplication>
#include <QComboBox>
#include <QProgressBar>

namespace {

// Made anew on each call from TLoadSave::dataFolder(); no list of configurations is kept here, so
// each caller works on a fresh one.
NamedConfigurations configurations()
{
    return NamedConfigurations(TLoadSave::dataFolder());
}

// What could not be done, and why (the file and the reason).
void reportFailure(const QString& what, const std::exception& error)
{
    TfrmMeld::ask(TMainForm::instance(), what, QString::fromUtf8(error.what()), gettext(txtOK), QString());
}

// The hourglass for a second, as the work has been done at once.
void holdHourglass(QObject* context)
{
    // The cursor is restored after naarZolvoPauseMs (1000 ms) by a single shot bound to `context`,
    // not when the synchronous work that follows ends.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    singleShotGuarded(TExtraHandler::naarZolvoPauseMs, context, [] { QApplication::restoreOverrideCursor(); });
}

} // namespace

void TExtraHandler::bindBackupButtons()
{
    TfrmExtra& f = *_frm;
    // Each button is paired with the member it runs; the loop connects its click to a call of that
    // member on this handler.
    const std::pair<TGradBtn*, void (TExtraHandler::*)()> buttons[] = {{f.ButLaden, &TExtraHandler::laden},
        {f.ButOpslaan, &TExtraHandler::opslaan}, {f.butVerwijderen, &TExtraHandler::verwijderen},
        {f.butExport, &TExtraHandler::exporteren}, {f.butImport, &TExtraHandler::importeren}};
    for (const auto& [button, operation] : buttons)
        connectGuarded(button, &TGradBtn::clicked, button, [this, operation] { (this->*operation)(); });
}

void TExtraHandler::fillcombos()
{
    QComboBox* list = _frm->cmbxLaden;
    // The text in the edit part is kept over the refill, so a name the user typed or just saved
    // stays though clear() empties the list; the blocker keeps the refill from emitting change
    // signals.
    const QString typed = list->currentText();
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(configurations().names());
    list->setCurrentText(typed);
}

QString TExtraHandler::chosenName()
{
    const QString name = _frm->cmbxLaden->currentText();
    // An empty name is passed over silently; a name nameProblem refuses gets its reason shown
    // under the txtBestand title.
    if (name.isEmpty())
        return {};
    if (const QString problem = NamedConfigurations::nameProblem(name); !problem.isEmpty()) {
        TfrmMeld::ask(TMainForm::instance(), gettext(txtBestand), problem, gettext(txtOK), QString());
        return {};
    }
    return name;
}

void TExtraHandler::opslaan()
{
    if (const QString name = chosenName(); !name.isEmpty())
        doOpslaan(name);
}

void TExtraHandler::laden()
{
    if (const QString name = chosenName(); !name.isEmpty())
        doLaden(name);
}

void TExtraHandler::verwijderen()
{
    if (const QString name = chosenName(); !name.isEmpty())
        doVerwijderen(name);
}

void TExtraHandler::doOpslaan(const QString& name)
{
    holdHourglass(_frm.get());
    try {
        // SaveCfg runs before the named save; a throw from either is reported and skips the rest,
        // and the list is refilled in both cases.
        TLoadSave::instance()->SaveCfg();
        configurations().save(name);
    } catch (const std::exception& error) {
        reportFailure(QStringLiteral("The settings were not saved."), error);
    }
    fillcombos();
}

void TExtraHandler::HuidigOpslaan()
{
    // The name is "Zolvo " followed by the four-digit year, month and day with dashes, then hours
    // and minutes run together; only an answer of 1 saves it.
    const QString name =
        QStringLiteral("Zolvo ") + Clock::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmm"));
    if (TfrmMeld::ask(TMainForm::instance(), gettext(txtHuidigOpslaan), name + QLatin1Char('?'), gettext(txtJa),
            gettext(txtNee)) == 1)
        doOpslaan(name);
}

void TExtraHandler::doLaden(const QString& name)
{
    const NamedConfigurations named = configurations();
    if (!named.exists(name))
        return;
    // The configuration in use is offered for saving before it is replaced.
    HuidigOpslaan();
    holdHourglass(_frm.get());
    try {
        // Checked first: a damaged configuration changes nothing.
        named.load(name);
        TLoadSave::recreate();
    } catch (const std::exception& error) {
        reportFailure(QStringLiteral("The settings were not loaded."), error);
        // A failed load returns before the refill and before _reinit is set, so the closing
        // callback is not told of a reload.
        return;
    }
    fillcombos();
    // Tells the caller, when the screen closes, that the configuration was replaced.
    _reinit = true;
}

void TExtraHandler::doVerwijderen(const QString& name)
{
    const NamedConfigurations named = configurations();
    if (!named.exists(name))
        return;
    // Deleting needs an answer of 1 to the confirmation, which quotes the name.
    if (TfrmMeld::ask(TMainForm::instance(), gettext(txtLetOpVerwijder), QLatin1Char('\'') + name + QLatin1Char('\''),
            gettext(txtOK), gettext(txtAnnuleren)) != 1)
        return;
    holdHourglass(_frm.get());
    try {
        TLoadSave::instance()->SaveCfg();
        named.remove(name);
    } catch (const std::exception& error) {
        reportFailure(QStringLiteral("The settings were not deleted."), error);
    }
    fillcombos();
}

void TExtraHandler::exporteren()
{
    HuidigOpslaan();
    TFormMigratie dialog(TFormMigratie::Export, TMainForm::instance());
    // Anything but ExportResult, such as a cancelled dialog, stops here; dialog.SelectedDir is
    // read only after exec returns.
    if (dialog.exec() != TFormMigratie::ExportResult)
        return;
    // The lambda holds `dialog` by reference; copyWithGauge calls it before returning, while the
    // dialog still exists.
    copyWithGauge(
        QStringLiteral("The settings were not exported."), [&](const NamedConfigurations::Progress& progress) {
            configurations().exportTo(dialog.SelectedDir, progress);
        });
}

void TExtraHandler::importeren()
{
    TFormMigratie dialog(TFormMigratie::Import, TMainForm::instance());
    if (dialog.exec() != TFormMigratie::ImportResult)
        return;
    copyWithGauge(
        QStringLiteral("The settings were not imported."), [&](const NamedConfigurations::Progress& progress) {
            configurations().importFrom(dialog.SelectedDir, progress);
        });
    fillcombos();
}

void TExtraHandler::copyWithGauge(
    const QString& failure, const std::function<void(const NamedConfigurations::Progress&)>& copy)
{
    QProgressBar* gauge = _frm->Gauge1;
    gauge->setValue(0);
    gauge->show();
    try {
        // The progress callback sets the maximum anew each time from `total`: done 3 of 10 shows
        // the bar at 30%. repaint draws it at once, as the copy runs without returning to the
        // event loop.
        copy([gauge](int done, int total) {
            gauge->setMaximum(total);
            gauge->setValue(done);
            gauge->repaint();
        });
    } catch (const std::exception& error) {
        gauge->hide();
        reportFailure(failure, error);
        return;
    }
    gauge->hide();
}
