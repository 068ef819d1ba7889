// DisplayTest: a fixture whose test suite runs on the engine opened on a test display (see
// OpenTestDisplay) of `columns` x `rows` cells of `cellw` x `cellh` pixels at scale 1, with a
// decoder that reads the window's cells back.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/draw/Vellum.h"
#include "platform/pixmap/TPixmap.h"
#include "tests/support/CellDecoder.h"
#include "tests/support/TestDisplay.h"

template <int columns, int rows, int cellw, int cellh>
class DisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    OpenTestDisplay(columns, rows, cellw, cellh, 1);
    decoder_ = std::make_unique<CellDecoder>(CellDecoder::FromDisplay());
  }
  static void TearDownTestSuite() { decoder_.reset(); }

  // The whole window as it stands in the back buffer.
  static std::shared_ptr<TPixmap> Screen() {
    return GrabPixmap(0, 0, columns * cellw, rows * cellh);
  }

  static inline std::unique_ptr<CellDecoder> decoder_;
};
