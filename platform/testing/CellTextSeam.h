// Test seam for text on a character grid: the Qt device contexts can be made to draw a cell run
// one character at a time, as they did before runs went out together, to compare the two.
#pragma once

namespace platform::testing {

class ScopedCharacterByCharacter {
 public:
  ScopedCharacterByCharacter();
  ~ScopedCharacterByCharacter();
  ScopedCharacterByCharacter(const ScopedCharacterByCharacter&) = delete;
  ScopedCharacterByCharacter& operator=(const ScopedCharacterByCharacter&) = delete;

 private:
  bool outer_;
};

}  // namespace platform::testing
