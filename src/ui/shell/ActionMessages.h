#pragma once

#include "ApplianceActions.h"

// What the screens tell the user when an action did not reach the Zolvo:
// the not-connected message for a Zolvo that is missing, would not open (with
// the reason) or is outdated, the no-code message for an appliance without
// code. True when it was sent.
bool reportActionResult(ActionResult result);
