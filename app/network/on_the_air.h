// "On the air", an exercise of the extended trainer's main menu: the user
// keys with others on a channel of a message server, hears them through
// the station voice and reads what the decoders make of each of them. It
// opens on its setup menu (server, channel, call sign, receive delay, the
// others' pitch); "Begin" joins the channel and keys until SK, which
// returns to the setup. Without a channel on this platform, or with a
// call sign or channel name that is not one, it says so instead.

#ifndef PAXMERE_APP_NETWORK_ON_THE_AIR_H_
#define PAXMERE_APP_NETWORK_ON_THE_AIR_H_

#include <string>

#include "base/short_string.h"

namespace paxmere {

struct Settings;

// The subject of a channel on the server: "paxmere.1." and the name,
// which must be a channel name (letters, digits and '-', 1 to 32).
bool IsChannelName(std::string_view name);
std::string ChannelSubject(std::string_view name);

// Runs the exercise until its setup menu is left; server, when not empty,
// is the run's server (--net) in place of the setting's; tokenFile, when
// not empty, holds the token the server asks for (--net-token); caFile,
// when not empty, the certificate authorities a tls:// server is verified
// against besides the system's (--net-ca).
void OnTheAir(Settings& settings, const std::string& server,
              const std::string& tokenFile, const std::string& caFile);

}  // namespace paxmere

#endif  // PAXMERE_APP_NETWORK_ON_THE_AIR_H_
