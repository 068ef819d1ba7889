// A build without the interchange library: its formats are refused with a clear message.
#include "Interchange.h"

namespace {

const String kMissing = u"This build of the painter cannot write or read that format.";

}  // namespace

bool EncodeXpFile(const tilemap&, std::vector<uint8_t>&, String& error) {
  error = kMissing;
  return false;
}

std::shared_ptr<tilemap> DecodeXpFile(const std::vector<uint8_t>&, String& error) {
  error = kMissing;
  return nullptr;
}

bool EncodeTextFile(const tilemap&, std::vector<uint8_t>&, String& error) {
  error = kMissing;
  return false;
}
