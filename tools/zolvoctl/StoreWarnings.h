#pragma once

class TLoadSave;

// Prints what the user should hear about the store's last load (damaged
// picture-list files kept aside) to standard error.
void printWarnings(const TLoadSave& store);
