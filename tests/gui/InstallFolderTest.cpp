// The registry reader behind the installation folder: bounded copies, any value type, empty on failure.
#include <gtest/gtest.h>

#include <string>

#include "shell/InstallFolder.h"

namespace {

const wchar_t kKey[] = L"TovanelInstallFolderTest";

class RegistryString : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(::RegCreateKeyExW(HKEY_CLASSES_ROOT, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &m_key, nullptr), ERROR_SUCCESS); }
  void TearDown() override {
    ::RegCloseKey(m_key);
    ::RegDeleteKeyW(HKEY_CLASSES_ROOT, kKey);
  }
  void Set(const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
    ASSERT_EQ(::RegSetValueExW(m_key, name, 0, type, static_cast<const BYTE*>(data), bytes), ERROR_SUCCESS);
  }
  std::wstring Read(const wchar_t* name, LONG* result = nullptr) {
    wchar_t out[260];
    out[0] = L'?';
    LONG r = ReadRegistryString(out, name, kKey);
    if (result) *result = r;
    return out;
  }
  HKEY m_key = nullptr;
};

TEST_F(RegistryString, CopiesAtMost259CharactersOfAnyType) {
  const std::wstring folder = L"C:\\Program Files\\Velrano for Sql Server";
  Set(L"FilePath", REG_SZ, folder.c_str(), DWORD((folder.size() + 1) * 2));
  EXPECT_EQ(Read(L"FilePath"), folder);

  // 259 characters and the terminator fill the buffer exactly.
  const std::wstring longest(259, L'a');
  Set(L"Longest", REG_SZ, longest.c_str(), DWORD((longest.size() + 1) * 2));
  EXPECT_EQ(Read(L"Longest"), longest);

  // 260 characters without a terminator fit the query's 520 bytes; 259 of them are kept.
  const std::wstring unterminated(260, L'b');
  Set(L"Unterminated", REG_BINARY, unterminated.c_str(), 520);
  EXPECT_EQ(Read(L"Unterminated"), std::wstring(259, L'b'));

  // Longer values do not fit the query at all: empty, never an overrun.
  const std::wstring tooLong(400, L'c');
  Set(L"TooLong", REG_SZ, tooLong.c_str(), DWORD((tooLong.size() + 1) * 2));
  EXPECT_EQ(Read(L"TooLong"), L"");

  // Another type is taken as text all the same.
  const wchar_t expandable[] = L"%SystemRoot%\\Velrano";
  Set(L"Expandable", REG_EXPAND_SZ, expandable, sizeof(expandable));
  EXPECT_EQ(Read(L"Expandable"), expandable);
}

TEST_F(RegistryString, MissingKeyOrValueGivesEmpty) {
  LONG result = 0;
  EXPECT_EQ(Read(L"NoSuchValue", &result), L"");
  EXPECT_EQ(result, ERROR_SUCCESS);  // the key opened and closed
  wchar_t out[260] = L"?";
  EXPECT_NE(ReadRegistryString(out, L"FilePath", L"TovanelNoSuchKey"), ERROR_SUCCESS);
  EXPECT_STREQ(out, L"");
}

}  // namespace
