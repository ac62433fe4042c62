#include "platform/relay/testing/relay_probe.h"

#include <chrono>

namespace relay::testing {

namespace {

int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

RelayProbe::RelayProbe(std::unique_ptr<Client> client, Print print)
    : client_(std::move(client)), print_(std::move(print)), start_(SteadyMs()) {
  client_->AddCallbackTarget(this);
  client_->AddStateListener([this](ClientState previous, ClientState next) {
    Emit({{"state", {ClientStateName(previous), ClientStateName(next)}}});
  });
}

void RelayProbe::Emit(nlohmann::json line) {
  line["t"] = SteadyMs() - start_;
  print_(line);
}

void RelayProbe::Tick() {
  if (servicing_ == Servicing::Automatic) client_->Service();
}

void RelayProbe::Command(const std::string& text) {
  nlohmann::json command = nlohmann::json::parse(text, nullptr, false);
  if (!command.is_object() || !command.contains("op") || !command["op"].is_string())
    return Emit({{"error", "not a command line"}});
  std::string op = command["op"];
  nlohmann::json reply = {{"reply", op}};
  try {
    if (op == "connect") {
      client_->SetUserId(command.value("user", ""));
      client_->SetNickname(command.value("nickname", ""));
      client_->SetTicket(command.value("ticket", ""));
      TransportTuning tuning;
      tuning.disconnectTimeoutMs = command.value("timeout_ms", tuning.disconnectTimeoutMs);
      client_->SetTransportTuning(tuning);
      AppSettings settings{"turfstorm", command.value("version", "probe"), command.value("region", ""),
                           command.value("name_server", "127.0.0.1:47810")};
      reply["ok"] = client_->ConnectUsingSettings(settings);
    } else if (op == "region") {
      reply["ok"] = client_->ConnectToRegionMaster(command.value("code", ""));
    } else if (op == "reconnect") {
      reply["ok"] = client_->ReconnectToMaster();
    } else if (op == "disconnect") {
      auto cause = DisconnectCauseFromName(command.value("cause", "ClientLogic").c_str());
      if (!cause) return Emit({{"error", "unknown cause"}});
      client_->Disconnect(*cause);
      reply["ok"] = true;
    } else if (op == "service") {
      client_->Service();
      reply["ok"] = true;
    } else if (op == "servicing") {
      std::string mode = command.value("mode", "");
      if (mode == "automatic") servicing_ = Servicing::Automatic;
      else if (mode == "manual") servicing_ = Servicing::Manual;
      else if (mode == "paused") servicing_ = Servicing::Paused;
      else return Emit({{"error", "mode must be automatic, manual or paused"}});
      reply["ok"] = true;
    } else if (op == "query") {
      const LocalPlayer& player = client_->localPlayer();
      reply["state"] = ClientStateName(client_->state());
      reply["ready"] = client_->IsConnectedAndReady();
      reply["region"] = client_->CloudRegion();
      reply["best_region"] = client_->BestRegion();
      reply["regions"] = client_->EnabledRegions();
      reply["user"] = player.userId;
      reply["rtt_ms"] = client_->RoundTripTimeMs();
      reply["resent"] = client_->ResentReliableCommands();
    } else {
      return Emit({{"error", "unknown op \"" + op + "\""}});
    }
  } catch (const nlohmann::json::exception&) {
    return Emit({{"error", "a member of the wrong type"}});
  }
  Emit(reply);
}

void RelayProbe::OnConnectedToNameServer() { Emit({{"callback", "ConnectedToNameServer"}}); }
void RelayProbe::OnRegionListReceived(const std::vector<std::string>& codes) {
  Emit({{"callback", "RegionListReceived"}, {"regions", codes}});
}
void RelayProbe::OnConnectedToMaster() { Emit({{"callback", "ConnectedToMaster"}}); }
void RelayProbe::OnDisconnected(DisconnectCause cause) {
  Emit({{"callback", "Disconnected"}, {"cause", DisconnectCauseName(cause)}});
}
void RelayProbe::OnCustomAuthenticationFailed(const std::string& message) {
  Emit({{"callback", "CustomAuthenticationFailed"}, {"message", message}});
}

}  // namespace relay::testing
