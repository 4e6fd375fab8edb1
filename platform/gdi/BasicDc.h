// The state every device context keeps (selections, colours, modes, current position,
// mapping and clip), shared by the implementations; they add the drawing.
#pragma once

#include <optional>

#include "platform/gdi/Dc.h"

namespace platform {

class BasicDc : public Dc {
 public:
  Pen SelectPen(const Pen& pen) override;
  Brush SelectBrush(const Brush& brush) override;
  FontSpec SelectFont(const FontSpec& font) override;
  const Pen& CurrentPen() const override { return pen_; }
  const Brush& CurrentBrush() const override { return brush_; }
  const FontSpec& CurrentFont() const override { return font_; }

  Colour SetTextColour(Colour c) override;
  Colour TextColour() const override { return textColour_; }
  Colour SetBackColour(Colour c) override;
  Colour BackColour() const override { return backColour_; }
  BackMode SetBackMode(BackMode mode) override;
  BackMode GetBackMode() const override { return backMode_; }
  uint32_t SetTextAlign(uint32_t flags) override;
  uint32_t TextAlign() const override { return align_; }

  Point MoveTo(Point p) override;
  Point CurrentPosition() const override { return position_; }

  void SetClipRect(const Rect& r) override;
  void ResetClip() override;
  Rect GetClipBox() const override;

  MapMode SetMapMode(MapMode mode) override;
  MapMode GetMapMode() const override { return mapMode_; }
  Extent SetWindowExt(Extent e) override;
  Extent SetViewportExt(Extent e) override;
  Point SetWindowOrg(Point p) override;
  Point SetViewportOrg(Point p) override;
  Extent WindowExt() const override { return windowExt_; }
  Extent ViewportExt() const override { return viewportExt_; }
  Point WindowOrg() const override { return windowOrg_; }
  Point ViewportOrg() const override { return viewportOrg_; }
  Point LogicalToDevice(Point p) const override;
  Point DeviceToLogical(Point p) const override;

 protected:
  BasicDc();
  // The clip in device units intersected with the device, or the device when unclipped.
  Rect DeviceClip() const;
  bool IsClipped() const { return clip_.has_value(); }
  // Scale of logical to device units (1 unless anisotropic).
  double ScaleX() const;
  double ScaleY() const;
  // The device's size in pixels; implementations that know it cheaply override this.
  virtual Extent DeviceExtent() const;
  // Called after any change of the mapping or the clip, for implementations that cache them.
  virtual void MappingChanged() {}

 private:
  Pen pen_;
  Brush brush_;
  FontSpec font_;
  Colour textColour_{0, 0, 0};
  Colour backColour_{255, 255, 255};
  BackMode backMode_ = BackMode::Opaque;
  uint32_t align_ = kAlignLeft | kAlignTop;
  Point position_;
  std::optional<Rect> clip_;   // device units
  MapMode mapMode_ = MapMode::Text;
  Extent windowExt_{1, 1};
  Extent viewportExt_{1, 1};
  Point windowOrg_;
  Point viewportOrg_;
};

}  // namespace platform
