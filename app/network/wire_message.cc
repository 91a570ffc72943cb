/*
 * Turns a WireMessage into bytes and back. The layout is magic, version, call length, call,
 * sequence, edge count, then five bytes an edge, with numbers most significant byte first.
 * EncodeWireMessage checks nothing and leaves that to its caller, while ParseWireMessage compares
 * each length with the size of the input before reading what it covers, and fills the message only
 * once the lengths agree.
 */
#include "app/network/wire_message.h"

namespace paxmere {

namespace {

constexpr uint8_t kEdgeUp = 0;
constexpr uint8_t kEdgeDown = 1;

bool IsCallChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/';
}

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  // shift is signed so that the loop can end, at -8; 0x01020304 goes out as 1, 2, 3, 4.
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<uint8_t>(value >> shift));
  }
}

uint32_t GetU32(const uint8_t* p) {
  // Bytes are widened before the shift: one of 0x80 or more, promoted to int, would reach the sign
  // bit.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) |
         (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

const char* WireFaultName(WireFault fault) {
  switch (fault) {
    case WireFault::None:
      return "none";
    case WireFault::TooLarge:
      return "too large";
    case WireFault::Truncated:
      return "truncated";
    case WireFault::BadMagic:
      return "bad magic";
    case WireFault::BadVersion:
      return "bad version";
    case WireFault::BadCall:
      return "bad call sign";
    case WireFault::BadEdgeCount:
      return "bad edge count";
    case WireFault::BadEdgeKind:
      return "bad edge kind";
    case WireFault::StampsBack:
      return "stamps back";
  }
  return "?";
}

bool IsCallSign(std::string_view call) {
  if (call.size() < kShortestCall || call.size() > kLongestCall) return false;
  bool digit = false;
  bool letter = false;
  for (char c : call) {
    if (!IsCallChar(c)) return false;
    digit = digit || (c >= '0' && c <= '9');
    letter = letter || (c >= 'A' && c <= 'Z');
  }
  // The length check above has already refused an empty call, so front and back exist.
  return digit && letter && call.front() != '/' && call.back() != '/';
}

std::vector<uint8_t> EncodeWireMessage(const WireMessage& message) {
  std::vector<uint8_t> out;
  out.reserve(kMostWireBytes);
  out.push_back(kWireMagic);
  out.push_back(kWireVersion);
  out.push_back(static_cast<uint8_t>(message.call.size()));
  for (char c : message.call.view()) out.push_back(static_cast<uint8_t>(c));
  PutU32(out, message.sequence);
  out.push_back(static_cast<uint8_t>(message.edges.size()));
  for (const WireEdge& edge : message.edges) {
    out.push_back(edge.down ? kEdgeDown : kEdgeUp);
    PutU32(out, edge.tick);
  }
  return out;
}

WireFault ParseWireMessage(std::span<const uint8_t> bytes,
                           WireMessage* message) {
  if (bytes.size() > kMostWireBytes) return WireFault::TooLarge;
  if (bytes.size() < kWireHeaderBytes) return WireFault::Truncated;
  if (bytes[0] != kWireMagic) return WireFault::BadMagic;
  if (bytes[1] != kWireVersion) return WireFault::BadVersion;
  size_t callLength = bytes[2];
  if (callLength < kShortestCall || callLength > kLongestCall) {
    return WireFault::BadCall;
  }
  // For a call of six characters this is 3 + 6 + 4 = 13, the index of the edge count after the
  // sequence.
  size_t countAt = kWireHeaderBytes + callLength + 4;
  if (bytes.size() < countAt + 1) return WireFault::Truncated;
  std::string_view call(reinterpret_cast<const char*>(&bytes[3]), callLength);
  if (!IsCallSign(call)) return WireFault::BadCall;
  size_t count = bytes[countAt];
  if (count < 1 || count > kMostWireEdges) return WireFault::BadEdgeCount;
  // Bytes left over are refused as well as bytes missing; with the size exact, the loop below
  // cannot run past the end.
  if (bytes.size() != countAt + 1 + count * kWireEdgeBytes) {
    return WireFault::Truncated;
  }
  message->call = call;
  message->sequence = GetU32(&bytes[kWireHeaderBytes + callLength]);
  message->edges.clear();
  const uint8_t* p = &bytes[countAt + 1];
  for (size_t i = 0; i < count; ++i, p += kWireEdgeBytes) {
    if (p[0] != kEdgeUp && p[0] != kEdgeDown) return WireFault::BadEdgeKind;
    WireEdge edge{p[0] == kEdgeDown, GetU32(p + 1)};
    if (!message->edges.empty()) {
      const WireEdge& last = message->edges.back();
      if (last.down == edge.down) return WireFault::BadEdgeKind;
      // The difference is signed, so a stamp equal to the last, or 2^31 ticks or more ahead of it,
      // is refused, while a short step across the clock's wrap passes.
      if (TicksBetween(last.tick, edge.tick) <= 0) return WireFault::StampsBack;
    }
    message->edges.push_back(edge);
  }
  return WireFault::None;
}

}  // namespace paxmere
