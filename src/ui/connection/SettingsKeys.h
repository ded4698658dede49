#pragma once
// The settings file's keys of the settings page, named and written as the
// tool always wrote them. The port's key comes last in the file, after the
// keys other features register between the two (RegisterPortKey).
namespace tarvo {

class PropertyStore;
class SettingsPage;

// Rate, stop bits, parity, address, time-out and the converter switch.
void RegisterLineKeys(PropertyStore& store, SettingsPage& page);
// The link kind, the gateway's host, TCP port and serial rate.
void RegisterGatewayKeys(PropertyStore& store, SettingsPage& page);
// The port number ("Comm1.ComPortNo"), then the gateway's keys.
void RegisterPortKey(PropertyStore& store, SettingsPage& page);

}  // namespace tarvo
