// The combination rule: what two selected elements make, recorded in the catalogue, and the
// text that reports it.
#pragma once

#include <memory>
#include <vector>

#include "game/catalogue.h"
#include "platform/core/String.h"

// Discovers every undiscovered element made of first and second (in either order), in creation
// order, unlocking each and its category. Returns the discoveries, possibly none.
std::vector<std::shared_ptr<ele>> CombineElements(const std::shared_ptr<ele>& first,
                                                  const std::shared_ptr<ele>& second);

// The discoveries as the pop-up names them: "A (X)", "A (X) and B (Y)",
// "A (X), B (Y), and C (Z)" for names A, B, C in categories X, Y, Z. Empty for none.
String ResultText(const std::vector<std::shared_ptr<ele>>& results);
