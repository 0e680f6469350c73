/*
 * Reads and clicks another process's controls through window messages. Where a message takes a
 * pointer, a RemoteBuffer provides memory in the target process: the request is written there, the
 * message sent with the remote address, and the answer read back before the destructor frees the
 * memory. Structures cross over in the driver's own layout, so both processes need the same
 * pointer size.
 */
#include "tests/gui/driver/RemoteWindow.h"

#include <commctrl.h>

#include <cstring>
#include <vector>

RemoteBuffer::RemoteBuffer(HWND window, size_t size) : m_size(size) {
  DWORD pid = 0;
  ::GetWindowThreadProcessId(window, &pid);
  m_process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  // If opening or allocating fails, m_address stays null; Ok() then returns false and Write and
  // Read refuse to work.
  if (m_process)
    m_address = ::VirtualAllocEx(m_process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

RemoteBuffer::~RemoteBuffer() {
  // The memory is freed before the handle is closed, because freeing needs the handle. MEM_RELEASE
  // requires size 0.
  if (m_address) ::VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
  if (m_process) ::CloseHandle(m_process);
}

bool RemoteBuffer::Write(const void* data, size_t size, size_t offset) {
  if (!m_address || offset + size > m_size) return false;
  SIZE_T done = 0;
  // A partial copy counts as failure.
  return ::WriteProcessMemory(m_process, static_cast<char*>(m_address) + offset, data, size, &done) && done == size;
}

bool RemoteBuffer::Read(void* data, size_t size, size_t offset) const {
  if (!m_address || offset + size > m_size) return false;
  SIZE_T done = 0;
  return ::ReadProcessMemory(m_process, static_cast<char*>(m_address) + offset, data, size, &done) && done == size;
}

std::string Utf8(const std::wstring& text) {
  // The conversion call treats a length of 0 as an error, so empty text is answered here.
  if (text.empty()) return std::string();
  int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], size, nullptr, nullptr);
  return out;
}

std::wstring WindowText(HWND window) {
  // WM_GETTEXT copies across processes; GetWindowText would give only the stored caption.
  wchar_t text[512] = {};
  ::SendMessageW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
  return text;
}

std::wstring ClassName(HWND window) {
  wchar_t name[256] = {};
  ::GetClassNameW(window, name, 256);
  return name;
}

std::wstring TreeItemText(HWND tree, HTREEITEM item) {
  const size_t textOffset = sizeof(TVITEMW);
  const int textChars = 512;
  // One block holds the structure and, directly behind it, room for 512 characters (1024 bytes).
  RemoteBuffer remote(tree, textOffset + textChars * sizeof(wchar_t));
  if (!remote.Ok()) return L"<no remote memory>";
  TVITEMW tv = {};
  tv.mask = TVIF_TEXT | TVIF_HANDLE;
  tv.hItem = item;
  // This must be an address in the tree's process, since the control follows it there.
  tv.pszText = reinterpret_cast<wchar_t*>(remote.Param(textOffset));
  tv.cchTextMax = textChars;
  remote.Write(&tv, sizeof(tv));
  if (!::SendMessageW(tree, TVM_GETITEMW, 0, remote.Param())) return L"<no item>";
  std::vector<wchar_t> text(textChars, L'\0');
  remote.Read(text.data(), textChars * sizeof(wchar_t), textOffset);
  // Ends the text even if all 512 places were filled.
  text.back() = L'\0';
  return text.data();
}

std::wstring StatusPaneText(HWND statusBar, int pane) {
  const int textChars = 512;
  RemoteBuffer remote(statusBar, textChars * sizeof(wchar_t));
  if (!remote.Ok()) return L"<no remote memory>";
  // The low word is the length; the high word holds the pane's drawing style.
  int length = LOWORD(::SendMessageW(statusBar, SB_GETTEXTLENGTHW, pane, 0));
  // SB_GETTEXTW takes no buffer size, so the length is tested before asking: 511 characters still
  // fit with their terminator, 512 do not.
  if (length >= textChars) return L"<too long>";
  ::SendMessageW(statusBar, SB_GETTEXTW, pane, remote.Param());
  std::vector<wchar_t> text(textChars, L'\0');
  remote.Read(text.data(), textChars * sizeof(wchar_t));
  text[static_cast<size_t>(length)] = L'\0';
  return text.data();
}

std::wstring ListCellText(HWND list, int row, int column) {
  const size_t textOffset = sizeof(LVITEMW);
  const int textChars = 512;
  RemoteBuffer remote(list, textOffset + textChars * sizeof(wchar_t));
  if (!remote.Ok()) return L"<no remote memory>";
  LVITEMW lv = {};
  lv.iSubItem = column;
  lv.pszText = reinterpret_cast<wchar_t*>(remote.Param(textOffset));
  lv.cchTextMax = textChars;
  remote.Write(&lv, sizeof(lv));
  // The row travels in wParam, the column in iSubItem; the result is the number of characters
  // copied.
  int length = static_cast<int>(::SendMessageW(list, LVM_GETITEMTEXTW, row, remote.Param()));
  if (length < 0 || length >= textChars) return L"<bad length>";
  std::vector<wchar_t> text(textChars, L'\0');
  remote.Read(text.data(), textChars * sizeof(wchar_t), textOffset);
  text[static_cast<size_t>(length)] = L'\0';
  return text.data();
}

// The item is scrolled into view first, because a tree gives no rectangle for an item that is not
// visible.
bool ClickTreeItem(HWND tree, HTREEITEM item) {
  ::SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
  RemoteBuffer remote(tree, sizeof(RECT));
  if (!remote.Ok()) return false;
  // On input the rectangle's first bytes carry the item handle.
  RECT rect = {};
  std::memcpy(&rect, &item, sizeof(item));
  remote.Write(&rect, sizeof(rect));
  // TRUE asks for the rectangle of the text alone, not the whole line.
  if (!::SendMessageW(tree, TVM_GETITEMRECT, TRUE, remote.Param())) return false;
  remote.Read(&rect, sizeof(rect));
  // Client coordinates: a text spanning 20 to 80 across and 40 to 56 down is clicked at 50, 48.
  LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  ::PostMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
  ::PostMessageW(tree, WM_LBUTTONUP, 0, at);
  return true;
}
