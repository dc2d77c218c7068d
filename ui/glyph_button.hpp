// SPDX-License-Identifier: MIT
#pragma once
// The Exit button: a push button whose glyph (its icon) and caption are
// drawn as one group, centred in the button, a given gap apart between
// their drawn pixels. The style draws the button's frame, face and focus
// rectangle; Qt's own label would put a fixed 4 pixels between the icon's
// box and the text's advance, which leaves the drawn group off centre.
#include <QPushButton>
#include <QString>

class QPaintEvent;

namespace korvalt {

class GlyphButton : public QPushButton {
  Q_OBJECT

 public:
  explicit GlyphButton(const QString& text, QWidget* parent = nullptr);

  // The space between the glyph's drawn pixels and the caption's.
  void SetGap(int pixels);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int gap_ = 0;
};

}  // namespace korvalt
