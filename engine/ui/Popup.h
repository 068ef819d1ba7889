// Popup: the two shortcuts into the pop-up dialog (gadget::popup) with the engine's ready-made
// option lists `oklist` and `yesnolist`.
#pragma once

#include <cstdint>

#include "platform/core/String.h"

// Shows title and message with the single option "Ok"; returns 1 once it is dismissed.
int32_t PopupOk(const String& title, const String& message);
// Shows title and message with "Yes" and "No"; returns 0 for "Yes", 1 for "No" (and Escape).
int32_t PopupYesNo(const String& title, const String& message);
