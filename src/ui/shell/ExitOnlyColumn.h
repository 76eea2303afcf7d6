#pragma once

#include "ButtonColumn.h"

// The column the main window shows when the start-up failed before the rooms
// screen was built: only the exit button, so a borderless window can still
// be left. Leaving this way saves nothing, so a damaged data file stays as
// it was for the user to rescue.
class TfrmExitOnly : public TButtonForm {
    Q_OBJECT
public:
    TfrmExitOnly();
    TGradBtn* ButExit = nullptr;
};

class TExitOnlyColumn : public TButtonColumnOf<TfrmExitOnly> {
public:
    // Built on `aParent` and shown; the exit button closes `window`.
    TExitOnlyColumn(QWidget* aParent, QWidget* window);
};
