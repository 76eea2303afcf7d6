#pragma once

// Whether a transfer reached the Zolvo whole. SendtoDev counts, per thread,
// the reports it could not write: the Zolvo was pulled in the middle (the
// write failed) or the link had already let go of it. A check made before a
// transfer compares the count afterwards.
class TransferCheck {
public:
    TransferCheck();
    // Whether a report of the transfer was lost since the check was made.
    bool cutShort() const;
    // Shows the not-connected message (deviceLinkUi) once when the transfer
    // was cut short; returns whether it went through whole.
    bool reportWhole() const;

private:
    unsigned _lostBefore;
};

// The reports SendtoDev could not write on this thread so far.
unsigned lostReportsOnThisThread();
