/*
 * Records this thread's lost-report count when made; any later change in that count marks the
 * transfer cut short.
 */
#include "TransferCheck.h"

#include "HidCtrl.h"
#include "MyDevFunctions.h"

TransferCheck::TransferCheck()
    : _lostBefore(lostReportsOnThisThread())
{
}

bool TransferCheck::cutShort() const
{
    return lostReportsOnThisThread() != _lostBefore;
}

bool TransferCheck::reportWhole() const
{
    if (!cutShort())
        return true;
    deviceLinkUi().showNotConnected();
    return false;
}
