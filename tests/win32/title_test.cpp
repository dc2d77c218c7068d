// SPDX-License-Identifier: MIT
// The title formed from the program file's path.
#include <gtest/gtest.h>

#include <string>

#include "win32/text.hpp"
#include "win32/title.hpp"

namespace korvalt::win32 {
namespace {

TEST(Title, FromTheProgramFilesName) {
  const struct {
    const wchar_t* path;
    const wchar_t* title;
  } cases[] = {
      {L"C:\\Tools\\CALC.EXE", L"Calc"},
      {L"C:\\x.y\\my.calc.exe", L"my"},  // the directory's dot does not count
      {L"C:\\Program Files\\Korvalt\\korvalt.exe", L"korvalt"},  // first character keeps its case
      {L"C:\\bin\\NODOT", L"Nodot"},
      {L"C:\\bin\\.hidden.exe", L""},
      {L"C:\\bin\\K.exe", L"K"},
      {L"plain.exe", L"plain"},
      {L"\\\\server\\share\\ГЕНЕРАТОР.EXE", L"Генератор"},  // Cyrillic lower-cased too
      {L"C:\\dir\\", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormTitle(c.path), c.title) << Narrow(c.path);
  }
}

// Only the path's first 255 characters count: at 337 characters the title
// is the 46 characters of the folder name at which the cut falls.
TEST(Title, FromTheFirst255Characters) {
  const std::wstring path = L"C:" + std::wstring(206, L'a') + L"\\" + L"B" +
                            std::wstring(45, L'B') + L"\\" + std::wstring(72, L'c') + L"\\CALC.EXE";
  ASSERT_EQ(path.size(), 337u);
  EXPECT_EQ(FormTitle(path), L"B" + std::wstring(45, L'b'));
}

TEST(Title, OwnPathIsTheRunningProgram) {
  const std::wstring path = OwnExecutablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(FormTitle(path), L"win32_tests");  // the first character keeps its case
}

TEST(Text, RoundTripThroughUtf16) {
  const char* texts[] = {"", "abc", "Готов ...", "\xF0\x9F\x98\x80 astral"};
  for (const char* t : texts) EXPECT_EQ(Narrow(Widen(t)), t);
  EXPECT_EQ(Widen("Тл"), L"Тл");
}

}  // namespace
}  // namespace korvalt::win32
