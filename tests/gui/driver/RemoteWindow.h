// Reading the controls of another process: a buffer allocated in that process, written and read back
// around the control messages that take pointers (a pointer of the driver means nothing there).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

class RemoteBuffer {
 public:
  RemoteBuffer(HWND window, size_t size);
  ~RemoteBuffer();
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;

  bool Ok() const { return m_address != nullptr; }
  void* Address() const { return m_address; }
  LPARAM Param(size_t offset = 0) const { return reinterpret_cast<LPARAM>(static_cast<char*>(m_address) + offset); }
  bool Write(const void* data, size_t size, size_t offset = 0);
  bool Read(void* data, size_t size, size_t offset = 0) const;

 private:
  HANDLE m_process = nullptr;
  void* m_address = nullptr;
  size_t m_size = 0;
};

// UTF-8 of a UTF-16 text.
std::string Utf8(const std::wstring& text);
// Texts of another process's controls.
std::wstring WindowText(HWND window);
std::wstring ClassName(HWND window);
std::wstring TreeItemText(HWND tree, HTREEITEM item);
std::wstring StatusPaneText(HWND statusBar, int pane);
// The text of a list cell (row, column: 0 is the item itself).
std::wstring ListCellText(HWND list, int row, int column);
// Clicks the middle of a tree item's text, as the left mouse button would; false when it has no place.
bool ClickTreeItem(HWND tree, HTREEITEM item);
