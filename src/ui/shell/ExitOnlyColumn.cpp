/*
 * Builds the exit-only button column: its single exit button closes the given window and then
 * quits the application.
 */
#include "ExitOnlyColumn.h"

#include "GradBtn.h"
#include "Language.h"

#include <QApplication>

TfrmExitOnly::TfrmExitOnly()
{
    ButExit = makeButton("ButExit", gettext(txtAfsluiten), 0);
}

TExitOnlyColumn::TExitOnlyColumn(QWidget* aParent, QWidget* window)
{
    create(aParent);
    command(userInterface()->ButExit, [window](QObject*) {
        window->close();
        QApplication::quit();
    });
    show();
}
