// The saving dialog's path label: a path longer than its lines keeps its start and its end, with "..."
// in its middle, and never needs more lines than the label has.
#include <gtest/gtest.h>

#include <windows.h>

#include "shell/PathLabel.h"

namespace {

const UINT kFlags = DT_LEFT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS;

int HeightOf(HDC dc, const CString& text, int width) {
  RECT r = {0, 0, width, 0};
  ::DrawTextW(dc, W(text), -1, &r, kFlags | DT_CALCRECT);
  return r.bottom;
}

TEST(PathLabel, ALongPathKeepsItsStartAndEndAroundAnEllipsisAndFitsItsLines) {
  HDC dc = ::GetDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW metrics;
  ::GetTextMetricsW(dc, &metrics);
  const RECT area = {0, 0, 549, 3 * metrics.tmHeight};  // three lines, as the saving dialog's label

  CString path("Z:\\Recovered\\");
  for (int i = 0; i < 20; ++i) path += CString::Format("Folder_number_%02d\\", i);
  path += "dbo.Order_Details_Data.sql";
  ASSERT_GT(HeightOf(dc, path, area.right), area.bottom) << "the path should need more than three lines";

  const CString shown = FitTextInTheMiddle(dc, path, area, kFlags);
  EXPECT_LE(HeightOf(dc, shown, area.right), area.bottom);
  EXPECT_EQ(shown.Left(13), CString("Z:\\Recovered\\"));
  EXPECT_EQ(shown.Mid(shown.GetLength() - 26), CString("dbo.Order_Details_Data.sql"));
  EXPECT_NE(shown.ToUtf8().find("..."), std::string::npos);
  // As much of the path as fits, not a stub.
  EXPECT_GT(shown.GetLength(), path.GetLength() / 3);

  const CString shortPath("Z:\\Recovered\\Tables\\dbo.Orders.sql");
  EXPECT_EQ(FitTextInTheMiddle(dc, shortPath, area, kFlags), shortPath);
  ::SelectObject(dc, old);
  ::ReleaseDC(nullptr, dc);
}

}  // namespace
