// Reading a standard menu template: a sticky-error reader walks the items with a stack of
// levels, each with the mark that its last item has been seen.
#include "MenuTemplate.h"

namespace {

// Turns the template's bytes into a flat item list, bounded by the given size. The reader never
// moves past the end: a read that does not fit sets a flag that stays set, later reads return 0 or
// empty text, and the parser can check once per item.
class TemplateReader {
 public:
  TemplateReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  uint16_t Word() {
    // pos_ never exceeds size_, so the subtraction cannot wrap; pos_ + 2 > size_ would need an
    // overflow check.
    if (failed_ || size_ - pos_ < 2) {
      failed_ = true;
      return 0;
    }
    uint16_t w = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return w;
  }
  std::u16string Text() {
    std::u16string text;
    for (;;) {
      uint16_t c = Word();
      if (failed_ || c == 0) return text;
      text.push_back(static_cast<char16_t>(c));
    }
  }
  void Skip(size_t n) {
    if (failed_ || size_ - pos_ < n) {
      failed_ = true;
      return;
    }
    pos_ += n;
  }
  bool Failed() const { return failed_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace

bool ParseMenuTemplate(const uint8_t* data, size_t size, std::vector<MenuTemplateItem>& items) {
  items.clear();
  if (!data) return false;
  TemplateReader in(data, size);
  in.Word();  // version: not examined
  // The offset word is read before the skip, which therefore counts from byte 4.
  in.Skip(in.Word());
  std::vector<bool> closing(1, false);  // one mark per open level
  while (!closing.empty() && !in.Failed()) {
    MenuTemplateItem item;
    uint16_t flags = in.Word();
    bool end = (flags & kMenuTemplateEnd) != 0;
    item.flags = static_cast<uint16_t>(flags & ~kMenuTemplateEnd);
    item.popup = (flags & kMenuTemplatePopup) != 0;
    if (!item.popup) item.id = in.Word();
    item.text = in.Text();
    if (in.Failed()) break;
    if (item.popup) {
      if (end) closing.back() = true;
      closing.push_back(false);
    } else {
      if (end) closing.back() = true;
      // An ended level closes only once its popup's items are done. A last popup leaves {true,
      // false}; its last item makes that {true, true}, so closes becomes 2 and the walk ends.
      while (!closing.empty() && closing.back()) {
        closing.pop_back();
        item.closes++;
      }
    }
    items.push_back(std::move(item));
  }
  // Bytes after the last closed level are not looked at, so padding at the end of a resource does
  // no harm.
  if (in.Failed() || !closing.empty()) {
    items.clear();
    return false;
  }
  return true;
}
