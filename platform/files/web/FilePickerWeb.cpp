// The browser's file picker and downloads. A picked file is read whole and written into the
// in-memory file system under /picked/, where the program opens it like any file; a download
// is the in-memory file handed to the browser as a link's download.
#include <emscripten.h>

#include <cstdlib>

#include "platform/files/FilePicker.h"
#include "platform/files/Path.h"

namespace {

// The path of the picked file's copy, or 0 when none was chosen. Browsers show the picker only
// shortly after a key press or a click, which is when a program asks for it.
// clang-format off: JavaScript
EM_ASYNC_JS(char*, PickFile, (), {
  const input = document.createElement("input");
  input.type = "file";
  input.style.display = "none";
  document.body.appendChild(input);
  const file = await new Promise(function(done) {
    input.addEventListener(
        "change", function() { done(input.files[0] || null); });
    input.addEventListener(
        "cancel", function() { done(null); });
    input.click();
  });
  input.remove();
  if (!file) return 0;
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (!FS.analyzePath("/picked").exists) FS.mkdir("/picked");
  // Folder separators in the name become "_" (no backslash may appear in this JavaScript).
  const name = file.name.split("/").join("_").split(String.fromCharCode(92)).join("_");
  const path = "/picked/" + name;
  FS.writeFile(path, bytes);
  return allocateUTF8(path);
});

EM_JS(int, Download, (const char* path), {
  const name = UTF8ToString(path);
  let bytes;
  try {
    bytes = FS.readFile(name);
  } catch (e) {
    return 0;
  }
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes], {
    type:
      "application/octet-stream"
  }));
  link.download = name.split("/").pop();
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(
      function() { URL.revokeObjectURL(link.href); }, 60000);
  return 1;
});
// clang-format on

}  // namespace

bool SystemPicksFiles() {
  return true;
}

String PickFileToOpen() {
  char* path = PickFile();
  if (!path) return u"";
  String picked = FromUtf8(path);
  std::free(path);
  return picked;
}

bool OfferDownload(const String& path) {
  return Download(ToUtf8(NormalisePath(path)).c_str()) != 0;
}
