#pragma once
// The main window: five parameter boxes, two result boxes, a status box and
// the Calculate, Clear and Exit buttons. The window computes nothing itself;
// its two handlers run the commands of core/generator_commands.hpp on the
// texts of its boxes.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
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
  // Built from the layout table before the named fields below, which are
  // bound to its widgets. The widgets are owned by the window through Qt's
  // parent-child tree.
  std::array<QWidget*, korvalt::kControlCount> controls_;

  template <class Widget>
  Widget* Bound(korvalt::Control c) const {
    return static_cast<Widget*>(ControlWidget(c));
  }

 public:
  // Every control of the layout table by the name the program uses; each is
  // the widget of the row of the same name (and objectName).
  QPushButton* bbExit = Bound<QPushButton>(korvalt::Control::bbExit);
  QGroupBox* GroupBox1 = Bound<QGroupBox>(korvalt::Control::GroupBox1);
  QLineEdit* eM = Bound<QLineEdit>(korvalt::Control::eM);
  QLineEdit* eS = Bound<QLineEdit>(korvalt::Control::eS);
  QLineEdit* eN = Bound<QLineEdit>(korvalt::Control::eN);
  QLineEdit* ef = Bound<QLineEdit>(korvalt::Control::ef);
  QLabel* Label1 = Bound<QLabel>(korvalt::Control::Label1);
  QLabel* Label2 = Bound<QLabel>(korvalt::Control::Label2);
  QLabel* Label3 = Bound<QLabel>(korvalt::Control::Label3);
  QLabel* Label4 = Bound<QLabel>(korvalt::Control::Label4);
  QLabel* Label5 = Bound<QLabel>(korvalt::Control::Label5);
  QGroupBox* GroupBox2 = Bound<QGroupBox>(korvalt::Control::GroupBox2);
  QLineEdit* eEd = Bound<QLineEdit>(korvalt::Control::eEd);
  QLineEdit* eE0 = Bound<QLineEdit>(korvalt::Control::eE0);
  QLineEdit* eB0 = Bound<QLineEdit>(korvalt::Control::eB0);
  QLabel* Label6 = Bound<QLabel>(korvalt::Control::Label6);
  QLabel* Label7 = Bound<QLabel>(korvalt::Control::Label7);
  QPushButton* bProcess = Bound<QPushButton>(korvalt::Control::bProcess);
  QPushButton* bClear = Bound<QPushButton>(korvalt::Control::bClear);
  QLineEdit* eReady = Bound<QLineEdit>(korvalt::Control::eReady);
  QLabel* Label8 = Bound<QLabel>(korvalt::Control::Label8);
  QLabel* Label9 = Bound<QLabel>(korvalt::Control::Label9);
  QLabel* Label10 = Bound<QLabel>(korvalt::Control::Label10);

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
