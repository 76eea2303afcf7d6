#pragma once

#include "GradBtn.h"
#include "ModalDialog.h"
#include "UiTestApp.h"

#include <gtest/gtest.h>

// A timer dialog driven through its seam: no answer is left queued from one
// test to the next.
class TimerDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureUiApp(); }
    void SetUp() override { TModalDialog::clearAnswers(); }
    void TearDown() override { TModalDialog::clearAnswers(); }
};

// The dialog's button of that object name.
inline TGradBtn* button(const QObject& dialog, const char* name)
{
    auto* found = dialog.findChild<TGradBtn*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}
