#pragma once
// A top-level form placed in twips. Its controls live in Client(), below the menu bar when the
// form has one; Width and Height are the outer size, as the classic forms measured them. Its size
// is fixed: only SetFormBounds changes it, never the user or the window manager.
#include "platform/Geometry.h"
#include "platform/Palette.h"

#include <QWidget>
#include <string>

class QMenuBar;

namespace platform {

class Form : public QWidget {
 public:
  explicit Form(QWidget* parent = nullptr);
  QWidget* Client() const { return client_; }
  QMenuBar* MenuBar();

  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void SetBackColor(long bgr);
  long BackColor() const { return backColor_; }

  // Outer position and size in twips.
  void SetFormBounds(double left, double top, double width, double height);
  double Left() const { return left_; }
  double Top() const { return top_; }
  double Width() const { return width_; }
  double Height() const { return height_; }

  // The window's own size in pixels for an outer size in twips: the classic frame taken off.
  static QSize ClientSize(double widthTwips, double heightTwips);

  // The frame the classic window manager drew around the client area, in pixels.
  static constexpr int kFrameWidthPx = kClassicFrameWidthPx;
  static constexpr int kFrameHeightPx = kClassicFrameHeightPx;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Apply();
  QWidget* client_;
  QMenuBar* menuBar_ = nullptr;
  long backColor_ = kLightGray;
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

// Centres a form on the screen, in twips, halves with the remainder dropped.
void CenterForm(Form& frm);

}  // namespace platform
