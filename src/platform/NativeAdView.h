// The ad platform's native-ad view: a component on the scene object inside
// which a native ad is drawn. It starts disabled in the scenes; callers
// enable it just before they ask the platform for a native ad.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/TypeRegistry.h"

namespace snow {

class NativeAdView : public Component {
 public:
  static void describe(TypeBuilder<NativeAdView>& t) {
    t.field("rect", &NativeAdView::rect).field("layer", &NativeAdView::layer);
  }
  Vec4 rect{0.0f, 0.0f, 0.0f, 0.0f};  // screen fractions, like widgets
  int layer = 0;  // draw order among the widgets, as Widget::layer
  // What the platform drew into it; empty while nothing was shown.
  std::string content;
};

}  // namespace snow
