/*
 * Keeps an edit box's text as CP932 bytes beside a QLineEdit that holds it in UTF-16, so limits
 * and selections are in bytes for callers and in characters for Qt. A change by the user first
 * passes TypingRules, which compares it with the stored text; once accepted, textChanged replaces
 * the stored text and then notifies the parent. Until the widget exists, SetText only stores the
 * text, and the factory puts it into the line later.
 */
#include "platform/controls/Edit.h"

#include <QLineEdit>
#include <QValidator>

#include "platform/Text.h"
#include "platform/WindowImpl.h"
#include "platform/controls/ControlImpl.h"

namespace platform {
namespace {

QString ToQt(std::string_view cp932) { return QString::fromStdString(Cp932ToUtf8(cp932)); }

// Byte offset in the CP932 text of the character at Qt position pos, and back. Every CP932
// character is one UTF-16 unit.
int32_t ByteOffsetOf(const std::string& cp932, int pos) {
  // For a double-byte character followed by "a", position 1 gives offset 2 and position 2 gives 3.
  // A position past the end gives the text's size.
  size_t i = 0;
  for (int c = 0; c < pos && i < cp932.size(); ++c)
    i += IsCp932LeadByte(static_cast<unsigned char>(cp932[i])) && i + 1 < cp932.size() ? 2 : 1;
  return static_cast<int32_t>(i);
}

// An offset inside a double-byte character counts that character as passed: offset 1 in a two-byte
// character gives position 1, not 0.
int CharPositionOf(const std::string& cp932, int32_t offset) {
  int c = 0;
  for (size_t i = 0; i < cp932.size() && static_cast<int32_t>(i) < offset; ++c)
    i += IsCp932LeadByte(static_cast<unsigned char>(cp932[i])) && i + 1 < cp932.size() ? 2 : 1;
  return c;
}

}  // namespace

namespace detail {
struct EditState {
  // Must still hold the old text while the validator runs, because the validator takes it as the
  // text before the change.
  std::string text;  // the last text the widget held, CP932
  // In bytes with the terminator: 5 lets the user type up to 4 bytes. Zero or less means no limit.
  int32_t limit = 0;
  CharFilter filter;
  uint32_t alignFlags = 0;
  // While set, the stored text still follows the widget but kEnChange is not sent.
  bool quiet = false;
  QLineEdit* line = nullptr;
  // The context of every widget connection: none outlives this state, whichever widget
  // (a destroyed one waits for the event loop) goes last.
  QObject connections;
};
}  // namespace detail

namespace {

// Takes or refuses each change the user makes, against the text as it stood before it.
class TypingRules : public QValidator {
 public:
  explicit TypingRules(detail::EditState* state, QObject* parent) : QValidator(parent), state_(state) {}
  // Input that has no exact CP932 form is refused before the other rules run. The answer is never
  // Intermediate, so a bad change is rejected at once and not left standing as unfinished input.
  State validate(QString& input, int&) const override {
    std::string after;
    if (!Utf8ToCp932Exact(input.toStdString(), after)) return Invalid;
    return AcceptsTyping(state_->text, after, state_->limit, state_->filter) ? Acceptable : Invalid;
  }

 private:
  detail::EditState* state_;
};

}  // namespace

Edit::Edit(Window* parent, int32_t id, const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
           int32_t textLimit, uint32_t flags)
    : Control(ControlKind::Edit, parent, id, nullptr, x, y, width, height, flags), state_(std::make_unique<detail::EditState>()) {
  state_->text = text ? text : "";
  state_->limit = textLimit;
  state_->alignFlags = flags;
  Install();
}

Edit::Edit(Window* parent, int32_t resourceId, int32_t textLimit)
    : Control(ControlKind::Edit, parent, resourceId), state_(std::make_unique<detail::EditState>()) {
  state_->limit = textLimit;
  Install();
}

// The line may be destroyed later than this object, so its signals and its validator are detached
// while the state still exists.
Edit::~Edit() {
  if (QLineEdit* line = state_->line) {
    QObject::disconnect(line, nullptr, nullptr, nullptr);
    line->setValidator(nullptr);  // it reads this edit's state
  }
}

void Edit::Install() {
  detail::SetWidgetFactory(*this, [this](QWidget* parentWidget) -> QWidget* {
    detail::EditState& s = *state_;
    auto* line = new QLineEdit(parentWidget);
    s.line = line;
    line->setFrame(true);
    line->setMaxLength(32767);
    // Set before the signals are connected, so the initial text sends no kEnChange.
    line->setText(ToQt(s.text));
    line->setCursorPosition(0);
    if (s.alignFlags & kEsCentre) line->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    else if (s.alignFlags & kEsRight) line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->setReadOnly((s.alignFlags & kEsReadOnly) != 0);
    line->setValidator(new TypingRules(&s, line));
    QObject::connect(line, &QLineEdit::textChanged, &s.connections, [this, line](const QString& t) {
      if (state_->line != line) return;
      // Stored before the parent is told, so a handler that calls GetText sees the new text.
      state_->text = Utf8ToCp932(t.toStdString());
      if (!state_->quiet) NotifyParent(kEnChange);
    });
    QObject::connect(line, &QObject::destroyed, &s.connections, [this, line] {
      if (state_->line == line) state_->line = nullptr;
    });
    return line;
  });
}

// The base calls the virtual SetText, so the template's caption ends up in this edit's state, from
// which the factory fills the line.
void Edit::ApplyTemplate(const ControlTemplate& row, const DialogBaseUnits& base) {
  Control::ApplyTemplate(row, base);
  state_->alignFlags = row.flags;
}

void Edit::SetText(const char* cp932) {
  const std::string text = cp932 ? cp932 : "";
  if (!state_->line) {
    state_->text = text;
    return;
  }
  // Compared before setText, whose textChanged handler overwrites the stored text. Qt signals only
  // a real change, so the equal case has to be reported by hand.
  const bool same = text == state_->text;
  state_->line->setText(ToQt(text));
  // Setting the same text again is still a change to the parent, as on the original platform.
  if (same && !state_->quiet) NotifyParent(kEnChange);
}

// The flag covers the whole call because textChanged is delivered before setText returns.
void Edit::SetTextQuietly(const char* cp932) {
  state_->quiet = true;
  SetText(cp932);
  state_->quiet = false;
}

std::string Edit::GetText() const { return state_->text; }
int32_t Edit::GetTextLength() const { return static_cast<int32_t>(state_->text.size()); }

// Text already in the box is not shortened; the new limit counts from the user's next insertion.
void Edit::LimitText(int32_t limitWithTerminator) { state_->limit = limitWithTerminator; }
int32_t Edit::TextLimit() const { return state_->limit; }
void Edit::SetFilter(const char* chars) { state_->filter = CharFilter(chars ? chars : ""); }

// Takes byte offsets; a negative start means 0 and a negative end means the end of the text. Qt
// wants a start and a length in characters: bytes 0 to 2 over one double-byte character become
// start 0, length 1.
void Edit::SetSelection(int32_t start, int32_t end) {
  QLineEdit* line = state_->line;
  if (!line) return;
  const std::string& t = state_->text;
  const int from = CharPositionOf(t, start < 0 ? 0 : start);
  const int to = end < 0 ? line->text().size() : CharPositionOf(t, end);
  line->setSelection(from, to - from);
}

// Without a selection both values are the cursor's byte offset; without a widget both are 0.
void Edit::GetSelection(int32_t& start, int32_t& end) const {
  start = end = 0;
  QLineEdit* line = state_->line;
  if (!line) return;
  if (line->hasSelectedText()) {
    start = ByteOffsetOf(state_->text, line->selectionStart());
    end = ByteOffsetOf(state_->text, line->selectionEnd());
  } else {
    start = end = ByteOffsetOf(state_->text, line->cursorPosition());
  }
}

void Edit::EvSetFocus(Window*) { NotifyParent(kEnSetFocus); }
void Edit::EvKillFocus(Window*) { NotifyParent(kEnKillFocus); }

}  // namespace platform
