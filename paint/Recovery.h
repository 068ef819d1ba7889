// Recovery: the drawing kept in a recovery file a few seconds after its last change, so that a
// crash, a kill or a power cut loses at most those seconds. The file sits in the player's data
// folder (in a browser, the page's store), beside a note naming the file the drawing belonged
// to. A saved drawing or a quit that keeps nothing unsaved removes them; at the next start they
// are there only when the last run ended without that.
#pragma once

#include <gloamreach/engine.h>

#include <cstdint>
#include <memory>

class Document;

class Recovery {
 public:
  // The files live in `folder` (with a trailing "/"); empty: none is kept.
  explicit Recovery(const String& folder);

  // Called every frame: writes the recovery file once the document has rested `delay`
  // milliseconds after a change it does not hold yet, and removes it when nothing is unsaved.
  void Follow(const Document& document, int64_t now);
  // Removes the recovery file (the drawing is safe in its own file, or was given up).
  void Discard();

  // A drawing left by a run that did not end well, with the file it belonged to; null if none.
  std::shared_ptr<tilemap> Left(String& path) const;

  static constexpr int64_t kDelay = 2000;

 private:
  String drawing_, note_;
  uint64_t written_revision_ = 0;  // the revision the recovery file holds; 0: none
  uint64_t seen_revision_ = 0;
  int64_t changed_at_ = 0;
};
