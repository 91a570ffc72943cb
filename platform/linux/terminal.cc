#include "platform/linux/terminal.h"

namespace paxmere {

// Placeholder until the ncurses screen and the keyboard reader land: the
// terminal is left as it is and reports a colour screen, no keys.
class Terminal::Impl {
 public:
  KeyerProbe probe = nullptr;
  TypedKeying typed;
  Contacts contacts;
};

Terminal::Terminal() : impl_(std::make_unique<Impl>()) {}
Terminal::~Terminal() { Stop(); }

bool Terminal::Start(std::string* /*error*/) { return true; }
void Terminal::Stop() {}
void Terminal::RestoreAfterSignal() {}

void Terminal::Present(const uint8_t* /*video*/, int /*col*/, int /*row*/,
                       uint16_t /*shape*/) {}
int Terminal::StartMode() const { return 3; }
KeyboardPaddle Terminal::paddle() const {
  return KeyboardPaddle::kTypedLetters;
}
bool Terminal::BreakFlag() const { return false; }
void Terminal::ClearBreakFlag() {}
bool Terminal::KeyPressed() const { return false; }
int Terminal::TerminationSignal() const { return 0; }

void Terminal::SetKeyerProbe(KeyerProbe probe) { impl_->probe = probe; }
void Terminal::OnTick() {
  if (impl_->probe == nullptr) return;
  impl_->contacts = impl_->typed.Tick(impl_->probe());
}
bool Terminal::DotContactClosed() const { return impl_->contacts.dot; }
bool Terminal::DashContactClosed() const { return impl_->contacts.dash; }

}  // namespace paxmere
