/*
 * Holds the window caption and the graphics sequence number, which skips 0.
 */
#include "platform/window/GraphicsDriver.h"

String WindowTitle;
int GraphicsSeq = 1;

void AdvanceGraphicsSeq() {
  ++GraphicsSeq;
  if (GraphicsSeq == 0) GraphicsSeq = 1;
}
