// SPDX-License-Identifier: MIT
#pragma once
// The main window: five parameter boxes, two result boxes, a status box and
// the Calculate, Clear and Exit buttons. The window computes nothing itself;
// its two handlers run the commands of core/generator_commands.hpp on the
// texts of its boxes.
#include <QDialog>
#include <QPushButton>
#include <array>

#include "ui/layout.hpp"

class QEvent;
class QKeyEvent;

// A QDialog shown as a normal top-level window: QDialog gives the buttons'
// auto-default behaviour (a focused button takes Enter, focus elsewhere hands
// it back to bProcess).
class TfGen : public QDialog {
  Q_OBJECT

 public:
  explicit TfGen(QWidget* parent = nullptr);
  ~TfGen() override;

  // The widget built for a row of the layout table.
  QWidget* ControlWidget(korvalt::Control c) const { return controls_[korvalt::IndexOf(c)]; }

 private:
  // Built from the layout table before the buttons below, which are bound
  // to its widgets. The widgets are owned by the window through Qt's
  // parent-child tree.
  std::array<QWidget*, korvalt::kControlCount> controls_;

  template <class Widget>
  Widget* Bound(korvalt::Control c) const {
    return static_cast<Widget*>(ControlWidget(c));
  }

  // The buttons the window connects to its handlers, bound to the widgets
  // of their rows (declared after controls_, which they are read from). The
  // tests find every control by its name in the layout table instead.
  QPushButton* bbExit = Bound<QPushButton>(korvalt::Control::bbExit);
  QPushButton* bProcess = Bound<QPushButton>(korvalt::Control::bProcess);
  QPushButton* bClear = Bound<QPushButton>(korvalt::Control::bClear);

 public slots:
  // Calculate: parameters to Ed, E0 and the status line.
  void bProcessClick();
  // Clear: empties Ed and E0, resets the status line.
  void bClearClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  std::array<QWidget*, korvalt::kControlCount> CreateControls();
  void ApplyDensity();
  void PlaceControls(int dpi, int textHeight);
  void ClickActiveButton();
};
