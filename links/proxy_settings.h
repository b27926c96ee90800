// The installation's proxy for the bank's services.
#pragma once

namespace zv {

class TzvDefaultDatabase;
class TzvSoapClient;

// When the installation-wide setting PROXY-ENABLED is on, sends the client through the proxy the
// settings name for its address's scheme (PROXY-SECURE-ADDR and -PORT for https, in any letter
// case; PROXY-HTTP-ADDR and -PORT otherwise), with PROXY-USERNAME and PROXY-PASSWORD handed to the
// transport's own proxy credentials. Nothing happens without a client or with the setting off.
// Raises what reading the settings raises.
void SetHTTPRioProxy(TzvSoapClient* client, TzvDefaultDatabase& database);

}  // namespace zv
