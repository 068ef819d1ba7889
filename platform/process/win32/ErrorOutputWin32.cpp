#include <windows.h>

#include <cstdio>

#include "platform/core/win32/WideText.h"
#include "platform/process/ErrorOutput.h"

namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode;
  return GetConsoleMode(handle, &mode) != 0;
}

// A console takes UTF-16, so any characters show; a file or pipe takes the UTF-8 bytes.
bool WriteTo(HANDLE handle, const std::string& text) {
  if (IsConsole(handle)) {
    const std::wstring wide = Utf8ToWide(text);
    DWORD written = 0;
    return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  }
  size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    if (!WriteFile(handle, text.data() + done, static_cast<DWORD>(text.size() - done), &written,
                   nullptr) ||
        written == 0)
      return false;
    done += written;
  }
  FlushFileBuffers(handle);
  return true;
}

bool Usable(HANDLE handle) {
  return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The executable's name without its folder and ".exe", as the message box's caption.
std::wstring ProgramName() {
  wchar_t path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name(path, n < MAX_PATH ? n : 0);
  name = name.substr(name.find_last_of(L"\\/") + 1);
  const size_t dot = name.rfind(L'.');
  return dot == std::wstring::npos ? name : name.substr(0, dot);
}

}  // namespace

void WriteErrorText(const std::string& text) {
  std::fflush(stderr);  // anything the C library still holds goes out first
  if (Usable(GetStdHandle(STD_ERROR_HANDLE)) && WriteTo(GetStdHandle(STD_ERROR_HANDLE), text))
    return;
  // Started from a console window: it does not wait for a GUI program, so the text follows its
  // prompt and gets a line end of its own.
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    std::string line = "\r\n";
    line.append(text).append("\r\n");
    const bool written = Usable(console) && WriteTo(console, line);
    if (console != INVALID_HANDLE_VALUE) CloseHandle(console);
    if (written) return;
  }
  MessageBoxW(nullptr, Utf8ToWide(text).c_str(), ProgramName().c_str(),
              MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TASKMODAL);
}
