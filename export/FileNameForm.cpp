#include "export/FileNameForm.h"

#include "platform/CodePage.h"

namespace {
bool ForbiddenInFileName(char16_t c) {
  switch (c) {
    case u'\\': case u'/': case u':': case u'*': case u'?': case u'"': case u'<': case u'>': case u'|':
      return true;
    default:
      return c < 32;
  }
}

// A character that the ANSI code page cannot hold would be written as '?' in a batch line, which then
// names no file; it gets '_' in the file name as well, so the line and the file always agree.
bool LostInAnsi(char16_t c) {
  if (c < 128) return false;
  std::string bytes = UnicodeToAnsi(CString(&c, 1));
  return AnsiToUnicode(bytes.data(), bytes.size()) != CString(&c, 1);
}

// A form made only of dots and blanks would name the folder itself or its parent ("." or ".."), and
// Windows drops trailing dots and blanks; such a form gets '_' for its dots.
void GuardDotNames(std::u16string& form) {
  bool onlyDots = !form.empty();
  for (char16_t c : form)
    if (c != u'.' && c != u' ') onlyDots = false;
  if (onlyDots)
    for (char16_t& c : form)
      if (c == u'.') c = u'_';
}

// CON, PRN, AUX, NUL, COM1..COM9 and LPT1..LPT9 name devices on Windows, with any extension; a form
// whose first part is one of them gets a leading '_'.
void GuardDeviceNames(std::u16string& form) {
  size_t dot = form.find(u'.');
  std::u16string stem = form.substr(0, dot);
  while (!stem.empty() && stem.back() == u' ') stem.pop_back();
  for (char16_t& c : stem)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  bool device = stem == u"CON" || stem == u"PRN" || stem == u"AUX" || stem == u"NUL";
  if (stem.size() == 4 && (stem.compare(0, 3, u"COM") == 0 || stem.compare(0, 3, u"LPT") == 0) &&
      stem[3] >= u'1' && stem[3] <= u'9')
    device = true;
  if (device) form.insert(form.begin(), u'_');
}

// percent and ansi: the forms that a batch line names (percent expands a variable there, and the line
// is written in the ANSI code page).
CString Form(const CString& name, bool blanks, bool percent, bool ansi) {
  std::u16string form = name.str();
  for (char16_t& c : form)
    if (ForbiddenInFileName(c) || (percent && c == u'%') || (blanks && c == u' ') || (ansi && LostInAnsi(c))) c = u'_';
  return form;
}
}  // namespace

CString TableFileNameForm(const CString& tableName) { return Form(tableName, true, true, true); }
CString ModuleFileNameForm(const CString& moduleName) { return Form(moduleName, false, true, true); }
CString DatabaseFolderNameForm(const CString& dbName) { return Form(dbName, false, false, false); }

CString GuardedFileName(const CString& fileName) {
  std::u16string name = fileName.str();
  GuardDotNames(name);
  GuardDeviceNames(name);
  return name;
}
