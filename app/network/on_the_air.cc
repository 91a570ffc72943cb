/*
 * Two nested loops share one framed window. The outer one, in OnTheAir, visits the setup menu,
 * whose editors change Settings in place; the inner one, in KeyOnTheAir, steps a NetSession until
 * it reports the end of work. Between them Refused checks the settings, which then become a
 * channel address and a session setup. The channel is joined before the session is built and left
 * after it is destroyed, because the session works through the channel's pointer. Show draws from
 * the session and the channel, and only when one of them has changed.
 */
#include "app/network/on_the_air.h"

#include <algorithm>
#include <string>

#include "app/network/net_session.h"
#include "app/network/wire_message.h"
#include "app/settings/settings.h"
#include "app/settings/settings_menu.h"
#include "console/console.h"
#include "console/screen.h"
#include "console/text_format.h"
#include "dialogs/framed_window.h"
#include "dialogs/message_box.h"
#include "dialogs/value_editor.h"
#include "keyer/event_queue.h"
#include "keyer/keyer.h"
#include "keyer/keying_trace.h"
#include "morse/morse_code.h"
#include "platform/platform.h"
#include "runtime/messages.h"

namespace paxmere {

namespace {

constexpr int kLeft = 3;
constexpr int kTop = 3;
constexpr int kWidth = 76;
constexpr int kHeight = 18;
// The text shown of each sender and of the user.
constexpr int kTextColumns = kWidth - 16;
// Each sender takes one row, from kTop + 5 to kTop + 14, which stays inside the 18 rows of the
// window. Show leaves out senders past the tenth.
constexpr int kShownSenders = 10;

const CharSet kUrlChars("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:/.-_@?=");
const CharSet kChannelChars("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-");
const CharSet kCallChars("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/");

// The end of a long value, so that it fits an item.
ShortString Tail(const ShortString& value, int width) {
  // A value of 30 characters at width 22 loses its first 8.
  if (value.size() <= width) return value;
  return ShortString(value.view().substr(value.size() - width));
}

// A menu's items end at '/', so a value shown in one has none: the
// server shows its host and port, a call sign's '/' shows as '\'.
ShortString ServerShown(const Settings& s) {
  std::string_view url = s.netServer.view();
  size_t scheme = url.find("://");
  if (scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
  url = url.substr(0, url.find('/'));
  return Tail(ShortString(url), 22);
}
ShortString ChannelShown(const Settings& s) { return s.netChannel; }
ShortString CallShown(const Settings& s) {
  std::string call = s.netCall.str();
  std::replace(call.begin(), call.end(), '/', '\\');
  return ShortString(call);
}

// Call signs and names hold K, so AR (.-.-., "+") ends their editor.
constexpr char kTextFinisher = '+';

// The editor works on a copy, so leaving it by anything but the finisher keeps the old value.
void EditText(MessageId title, int length, const CharSet& allowed,
              ScreenPoint point, ShortString* value) {
  ShortString text = *value;
  char exitChar;
  EditInWindow(Message(title), Message(msgArToConfirm), length, point, allowed,
               &text, &exitChar, kTextFinisher);
  if (exitChar == kTextFinisher) *value = text;
}

void EditServer(Settings& s, ScreenPoint point) {
  ShortString url = s.netServer;
  EditText(msgServer, 40, kUrlChars, point, &url);
  // Keyed letters come as capitals; a URL's scheme and host are not
  // told by case.
  std::string lower = url.str();
  // The lambda takes an unsigned char because tolower is undefined for negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  s.netServer = ShortString(lower);
}
void EditChannel(Settings& s, ScreenPoint point) {
  // The characters allowed are those IsChannelName accepts, less the lower-case letters. Refused
  // still asks it before joining, which also catches an empty name.
  EditText(msgChannel, kLongestChannel, kChannelChars, point, &s.netChannel);
}
void EditCall(Settings& s, ScreenPoint point) {
  EditText(msgCallSign, kLongestCall, kCallChars, point, &s.netCall);
}

// The item table and the loop in OnTheAir both use these keys, so a renumbered item cannot leave
// the loop comparing with the old one.
constexpr char kBeginKey = '1';
constexpr char kMainMenuKey = '7';

using S = Settings;
// A text item carries a function that shows it and one that edits it; a number carries its member
// of Settings and the range allowed. The first and last have neither: OnTheAir acts on their keys.
constexpr SettingsItem kSetupItems[] = {
    {kBeginKey, msgBegin},
    {'2', msgServer, {}, ServerShown, EditServer},
    {'3', msgChannel, {}, ChannelShown, EditChannel},
    {'4', msgCallSign, {}, CallShown, EditCall},
    {'5',
     msgReceiveDelay,
     {&S::netDelay, kReceiveDelayRange.min, kReceiveDelayRange.max}},
    {'6', msgOthersPitch, {&S::netPitch, kPitchRange.min, kPitchRange.max}},
    {kMainMenuKey, msgMainMenuItem},
};

ShortString StateText(MessageChannel* channel) {
  switch (channel->State()) {
    case ChannelState::Connected:
      return Message(msgConnected);
    case ChannelState::Connecting:
      return Message(msgConnecting);
    case ChannelState::Retrying: {
      ShortString text = Message(msgRetrying);
      std::string reason = channel->Reason();
      if (!reason.empty()) text += ": " + reason;
      return text;
    }
    // Closed comes here too, not only states without a text of their own.
    default:
      return Message(msgNetworkUnavailable);
  }
}

// The label is cut to 11 characters and padded to 12, so a blank always parts it from the text.
// With up to 60 characters of text the row is 72 wide, which is kWidth - 4. Long text keeps its
// end, where the newest letters are, and the padding wipes what a longer row left behind.
ShortString Row(std::string_view label, const std::string& text) {
  ShortString row(label.substr(0, 11));
  while (row.size() < 12) row += ' ';
  std::string shown = text.size() > kTextColumns
                          ? text.substr(text.size() - kTextColumns)
                          : text;
  row += shown;
  while (row.size() < kWidth - 4) row += ' ';
  return row;
}

// The figures, the user's text and each sender's, inside window.
void Show(const Window& window, NetSession& session, MessageChannel* channel,
          ChannelState* shownState) {
  ChannelState state = channel->State();
  bool stateChanged = state != *shownState;
  *shownState = state;
  // TakeChanged stands first so that it is called on each pass; after stateChanged, the short
  // circuit would skip it whenever the state had changed.
  if (!session.TakeChanged() && !stateChanged) return;
  uint8_t attr = Colour(ColourRole::WindowText);
  int col = window.left + 2;
  int row = window.top + 1;
  ShortString status = StateText(channel);
  status += "  ";
  status += Message(msgNetDropped);
  status += ' ';
  // One figure adds up messages refused, sequence numbers skipped and the session's own lostHere.
  status += IntToText(static_cast<int>(
      session.counts().dropped + session.counts().lost + session.lostHere()));
  status += "  ";
  status += Message(msgNetLate);
  status += ' ';
  status += IntToText(static_cast<int>(session.lateMarks()));
  std::string line = status.str();
  // The resize cuts as well as pads, so a long retry reason cannot run over the frame.
  line.resize(kWidth - 4, ' ');
  WriteAt(col, row, ShortString(line), attr);
  WriteAt(col, row + 2, Row(Message(msgNetYou).view(), session.ownText()),
          attr);
  for (int i = 0; i < std::min(session.senders(), kShownSenders); ++i) {
    WriteAt(col, row + 4 + i, Row(session.Call(i), session.Text(i)), attr);
  }
}

void KeyOnTheAir(const Window& window, MessageChannel* channel,
                 const NetSessionSetup& setup) {
  // Cleared before the session exists, so that it does not find keying left over from the menu.
  ClearKeyingTrace();
  // The others are heard beside the sidetone, never through it.
  BandConditions apart;
  apart.apart = true;
  Host().SetBandConditions(apart);
  NetSession session(channel, setup);
  // Starting from Closed makes any other state count as a change, which draws the window on the
  // first pass.
  ChannelState shownState = ChannelState::Closed;
  while (!session.endOfWork()) {
    Host().WaitForTick();
    PollBreak();
    // The session gets the host's tick count, not a count of passes, so a pass that wakes late
    // does not slow its clock.
    session.Step(Host().TicksPassed());
    Show(window, session, channel, &shownState);
    // The keyed letters are read from the trace: the queue's would wait.
    while (PendingEvents() > 0) NextEvent();
  }
  Host().SetBandConditions(BandConditions());
}

// Why the setup cannot go on the air, or nothing.
bool Refused(const Settings& settings, MessageChannel* channel) {
  // Tested first: once this function returns false, OnTheAir uses the pointer without a check of
  // its own.
  if (channel == nullptr) {
    MessageBox(Message(msgNetworkUnavailable));
    return true;
  }
  if (!IsCallSign(settings.netCall.view())) {
    MessageBox(Message(msgNotACallSign));
    return true;
  }
  if (!IsChannelName(settings.netChannel.view())) {
    MessageBox(Message(msgNotAChannel));
    return true;
  }
  return false;
}

}  // namespace

// Lower case passes because ChannelSubject raises it. A '.' does not, so a name stays a single
// part of the dotted subject.
bool IsChannelName(std::string_view name) {
  if (name.empty() || name.size() > kLongestChannel) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           (c >= '0' && c <= '9') || c == '-';
  });
}

// "cq-1" gives "paxmere.1.CQ-1", so names that differ only in case meet on the same channel. Check
// the name with IsChannelName first: toupper is undefined for a negative char.
std::string ChannelSubject(std::string_view name) {
  std::string subject = "paxmere.1.";
  for (char c : name) subject += static_cast<char>(std::toupper(c));
  return subject;
}

void OnTheAir(Settings& settings, const std::string& server,
              const std::string& tokenFile, const std::string& caFile) {
  Window window = FramedWindow(kLeft, kTop, kWidth, kHeight,
                               Message(msgOnTheAir), Message(msgKeySkToExit));
  OpenWindow(&window);
  // Kept outside the loop, so the menu's place lasts from one visit to the next.
  int16_t item = 1;
  MenuPlace place;
  place.col = 7;
  place.row = 6;
  for (;;) {
    char key = VisitItemMenu(settings, kSetupItems, 38, place, &item);
    if (key == kMainMenuKey || key == 'I') break;
    if (key != kBeginKey) continue;
    MessageChannel* channel = Host().Network();
    if (Refused(settings, channel)) continue;
    ChannelAddress address;
    // The run's server takes precedence for this join only; the setting is not overwritten.
    address.url = server.empty() ? settings.netServer.str() : server;
    address.subject = ChannelSubject(settings.netChannel.view());
    address.tokenFile = tokenFile;
    address.caFile = caFile;
    std::string reason;
    // A failed join shows its reason and returns to the menu, where the settings can be changed
    // and Begin chosen again.
    if (!channel->Join(address, &reason)) {
      MessageBox(ShortString(reason));
      continue;
    }
    NetSessionSetup setup;
    setup.call = settings.netCall.str();
    // The setting is in milliseconds, the session counts ticks: 800 ms are about 234.
    setup.delayTicks = static_cast<uint32_t>(MsToTicks(settings.netDelay));
    setup.pitch = static_cast<uint16_t>(settings.netPitch);
    // Read once at Begin; the setup holds the dot length of that moment.
    setup.dotTicks = KeyerSnapshot().dotTicks;
    KeyOnTheAir(window, channel, setup);
    channel->Leave();
    // Drops events still queued from the exercise, so that they do not act on the menu.
    FlushEvents();
  }
  CloseWindow(&window);
}

}  // namespace paxmere
