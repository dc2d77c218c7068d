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
