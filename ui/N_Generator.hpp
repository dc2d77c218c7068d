#pragma once
// The main window: five parameter boxes, two result boxes, a status box and
// the Calculate, Clear and Exit buttons. The window computes nothing itself;
// its two handlers run the commands of core/generator_commands.hpp on the
// texts of its boxes.
#include <QDialog>

class QEvent;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

// A QDialog shown as a normal top-level window: QDialog gives the buttons'
// auto-default behaviour (a focused button takes Enter, focus elsewhere hands
// it back to bProcess).
class TfGen : public QDialog {
  Q_OBJECT

 public:
  explicit TfGen(QWidget* parent = nullptr);
  ~TfGen() override;

  // The 23 components, owned by the window through Qt's parent-child tree.
  QPushButton* bbExit = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QLineEdit* eM = nullptr;
  QLineEdit* eS = nullptr;
  QLineEdit* eN = nullptr;
  QLineEdit* ef = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QLineEdit* eEd = nullptr;
  QLineEdit* eE0 = nullptr;
  QLineEdit* eB0 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QPushButton* bProcess = nullptr;
  QPushButton* bClear = nullptr;
  QLineEdit* eReady = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label10 = nullptr;

 public slots:
  // Calculate: parameters to Ed, E0 and the status line.
  void bProcessClick();
  // Clear: empties Ed and E0, resets the status line.
  void bClearClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void CreateControls();
  void ApplyDensity();
  void PlaceControls(int dpi, int textHeight);
  void ClickActiveButton();
};

// The credit line.
inline constexpr const char* kCreditText = "Разработчики: команда Korvalt";
