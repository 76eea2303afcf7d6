#include "ActionMessages.h"

#include "HidCtrl.h"

bool reportActionResult(ActionResult result)
{
    switch (result) {
    case ActionResult::Sent: return true;
    // With a Zolvo that would not open, the not-connected message names it,
    // the reason and the remedy.
    case ActionResult::NotConnected:
    case ActionResult::CannotOpen:
    case ActionResult::OutdatedFirmware: deviceLinkUi().showNotConnected(); break;
    case ActionResult::NoCode: IsValidCode(-1, false); break;
    case ActionResult::BadIndex: break;
    }
    return false;
}
