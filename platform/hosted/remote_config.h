// RemoteConfig: the remote configuration of one app. Fetch() asks the
// server (unless a successful fetch is younger than the cache age) and keeps
// what arrived aside; Activate() makes it the active values and keeps them
// in remote_config.json in the data folder (replaced atomically), so they
// are active, as Remote values, from the next start before any fetch.
//
// Fetch outcomes: a reply gives Success; a transport or server error
// Failure; no reply within the request limit Pending (a late reply is
// dropped). Values read: an activated value (Remote), else a default
// (Default), else "" (Static). Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/engine/json.h"
#include "platform/engine/task.h"
#include "platform/hosted/device.h"
#include "platform/hosted/options.h"
#include "platform/hosted/transport.h"

namespace hosted {

enum class FetchStatus { NoFetchYet, Success, Failure, Pending };
enum class ValueSource { Static, Default, Remote };

struct ConfigValue {
  std::string text;
  ValueSource source = ValueSource::Static;
  // "true" or "1", in any case.
  bool AsBool() const;
};

struct FetchInfo {
  FetchStatus lastFetchStatus = FetchStatus::NoFetchYet;
  std::int64_t fetchTimeMs = 0;  // UTC ms of the last successful fetch
};

class RemoteConfig {
 public:
  RemoteConfig(const Options& options, Transport transport, Device& device, std::string appVersion = "0.0.0");
  ~RemoteConfig();
  RemoteConfig(const RemoteConfig&) = delete;
  RemoteConfig& operator=(const RemoteConfig&) = delete;

  void SetDefaults(std::map<std::string, std::string> defaults) { defaults_ = std::move(defaults); }
  // Completes when the fetch ended, whatever its outcome (see Info()).
  engine::Task<void> Fetch(double cacheAgeSeconds);
  FetchInfo Info() const { return info_; }
  // True when fetched values that differ from the active ones became active;
  // fails when they could not be kept.
  engine::Task<bool> Activate();
  ConfigValue GetValue(const std::string& key) const;
  bool GetBool(const std::string& key) const { return GetValue(key).AsBool(); }

  std::string FilePath() const;

 private:
  Options options_;
  Transport transport_;
  Device& device_;
  std::string appVersion_;
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> active_;
  std::string activeVersion_;
  std::optional<std::pair<std::string, std::map<std::string, std::string>>> fetched_;  // version, values
  FetchInfo info_;
  int fetchNumber_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace hosted
