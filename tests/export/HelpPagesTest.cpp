// The help tells the user what the saving writes: its pages must show the batch files as they are.
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "export/OutputLayout.h"
#include "tests/export/ExportTestSupport.h"

namespace {

// A page that cannot be opened comes back as an empty string, which callers must check for; binary
// mode keeps the line ends as stored.
std::string HelpPage(const std::string& name) {
  std::ifstream in(std::string(TOVANEL_HELP_PAGES) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Unescaped(std::string text) {
  // "&amp;" must stay last: "&amp;lt;" then ends as the text "&lt;", whereas decoding it first
  // would turn it into "<".
  const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
  for (const auto& [entity, plain] : entities)
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
      text.replace(at, std::strlen(entity), plain);
  return text;
}

// The text of the first <pre> whose opening tag holds `marker`, without its tags.
std::string PreBlock(const std::string& page, const std::string& marker) {
  // The marker must directly follow "<pre", so it starts with a blank and names the tag's first
  // attribute.
  size_t open = page.find("<pre" + marker);
  if (open == std::string::npos) return std::string();
  size_t start = page.find('>', open) + 1;
  // Entities are decoded only after the cut, so an escaped "&lt;/pre&gt;" inside the block does
  // not end it.
  return Unescaped(page.substr(start, page.find("</pre>", start) - start));
}

std::string WithLf(const std::string& crLf) {
  std::string out;
  for (char c : crLf)
    if (c != '\r') out += c;
  return out;
}

class HelpPagesTest : public ExportTest {};

TEST_F(HelpPagesTest, ImportBatchIsShownAsTheSavingWritesIt) {
  std::string page = HelpPage("running-import.html");
  ASSERT_FALSE(page.empty()) << "no help page in " << TOVANEL_HELP_PAGES;
  StartSaving();
  WriteBatchFiles();
  // Only the batch file's side loses its CRs, so the page itself must be stored with LF line ends;
  // a missing block gives an empty string.
  EXPECT_EQ(PreBlock(page, " id=\"import-bat\""), WithLf(Read("Import.bat")))
      << "res/help/running-import.html must show Import.bat as the program writes it";
}

TEST_F(HelpPagesTest, EveryCommandLineShownStartsWithTheProgramsPrefix) {
  const std::string prefix = g_SqlCmdPrefix.ToUtf8();
  int shown = 0;
  for (const char* name : {"running-import.html", "output-folder.html", "troubleshooting.html"}) {
    std::istringstream lines(Unescaped(HelpPage(name)));
    for (std::string line; std::getline(lines, line);) {
      size_t at = line.find("sqlcmd -S");
      if (at == std::string::npos) continue;
      ++shown;
      EXPECT_EQ(line.compare(at, prefix.size(), prefix), 0) << name << ": " << line << "\nprogram: " << prefix;
    }
  }
  // Without this count the loop would pass on pages that show no command line or could not be
  // read.
  EXPECT_GE(shown, 2);
}

}  // namespace
