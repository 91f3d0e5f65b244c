/*
 * Maps keys and pad buttons to text names and back through two tables indexed by enum value, so
 * each table must keep its enum's order.
 */
#include "platform/Input.h"

#include <array>

namespace snow {

namespace {

// A missing entry would leave a null pointer at the end, which keyFromName would then compare
// against.
constexpr std::array<const char*, kKeyCount> kKeyNames = {
    "Left", "Right", "Up", "Down", "Alt", "Ctrl", "Space", "Esc", "Return",
    "W", "A", "S", "D", "E", "F", "Q", "R", "T", "P", "H",
};

constexpr std::array<const char*, kPadButtonCount> kPadNames = {
    "a", "b", "x", "y", "back", "start", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright",
};

}  // namespace

const char* keyName(Key k) {
  int i = static_cast<int>(k);
  return i >= 0 && i < kKeyCount ? kKeyNames[i] : "";
}

const char* padButtonName(PadButton b) {
  int i = static_cast<int>(b);
  return i >= 0 && i < kPadButtonCount ? kPadNames[i] : "";
}

// Case-sensitive: "Space" matches index 6, Key::Space; "space" returns false and leaves out
// untouched.
bool keyFromName(std::string_view name, Key& out) {
  for (int i = 0; i < kKeyCount; ++i)
    if (name == kKeyNames[i]) {
      out = static_cast<Key>(i);
      return true;
    }
  return false;
}

bool padButtonFromName(std::string_view name, PadButton& out) {
  for (int i = 0; i < kPadButtonCount; ++i)
    if (name == kPadNames[i]) {
      out = static_cast<PadButton>(i);
      return true;
    }
  return false;
}

}  // namespace snow
