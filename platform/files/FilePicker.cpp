#include "platform/files/FilePicker.h"

// A desktop program names its files itself.
bool SystemPicksFiles() {
  return false;
}

String PickFileToOpen() {
  return u"";
}

bool OfferDownload(const String&) {
  return false;
}
