#include "ActionMessages.h"

#include "HidCtrl.h"

bool reportActionResult(ActionResult result)
{
    switch (result) {
    case ActionResult::Sent: return true;
    case ActionResult::NotConnected:
    case ActionResult::OutdatedFirmware: deviceLinkUi().showNotConnected(); break;
    case ActionResult::NoCode: IsValidCode(-1, false); break;
    case ActionResult::BadIndex: break;
    }
    return false;
}
