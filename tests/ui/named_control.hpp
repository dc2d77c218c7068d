// SPDX-License-Identifier: MIT
#pragma once
// The window's controls as the tests reach them: by the name of their row
// in the layout table, as the widget class that row's kind makes. A name the
// table does not hold, or a widget of another class, stops the test program:
// the test would otherwise dereference null.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "ui/N_Generator.hpp"
#include "ui/layout.hpp"

namespace korvalt::test {

template <class Widget>
Widget* ControlNamed(const TfGen& window, std::string_view name) {
  for (const korvalt::ControlRow& row : korvalt::DesignLayout().controls) {
    if (row.name != name) continue;
    if (auto* widget = qobject_cast<Widget*>(window.ControlWidget(row.id))) return widget;
    break;
  }
  std::fprintf(stderr, "no control %.*s of the expected class\n", static_cast<int>(name.size()),
               name.data());
  std::abort();
}

inline QLineEdit* EditNamed(const TfGen& w, std::string_view name) {
  return ControlNamed<QLineEdit>(w, name);
}
inline QPushButton* ButtonNamed(const TfGen& w, std::string_view name) {
  return ControlNamed<QPushButton>(w, name);
}
inline QLabel* LabelNamed(const TfGen& w, std::string_view name) {
  return ControlNamed<QLabel>(w, name);
}
inline QGroupBox* GroupNamed(const TfGen& w, std::string_view name) {
  return ControlNamed<QGroupBox>(w, name);
}

}  // namespace korvalt::test
