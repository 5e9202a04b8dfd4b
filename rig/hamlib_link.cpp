// The rig library's C interface stays inside this file.
#include <hamlib/rig.h>

#include <cmath>
#include <mutex>
#include <string>

#include "platform/library_leaks.h"
#include "rig/rig_link.h"

namespace kelvo {

namespace {

// Long enough for a daemon that waits on a slow rig itself, short enough
// that a daemon that never answers does not hold the worker for long.
constexpr const char* kNetworkTimeoutMs = "1000";

void QuietLibrary() {
  // The library reports on stderr, which is the operator's screen here.
  static std::once_flag once;
  std::call_once(once, [] { rig_set_debug(RIG_DEBUG_NONE); });
  // Every open after the first leaves a little state behind in the library.
  KeepLibraryLeakSuppressions();
}

// Loading a backend a second time ends the process in the library, and
// initialising a model that the backend of its number does not hold loads
// that backend again: every backend is loaded once, and only a model the
// library holds is initialised.
void LoadBackends() {
  static std::once_flag once;
  std::call_once(once, [] {
    rig_set_debug(RIG_DEBUG_NONE);
    rig_load_all_backends();
  });
}

bool SetConf(RIG* rig, const char* name, const std::string& value) {
  token_t token = rig_token_lookup(rig, name);
  return token != RIG_CONF_END && rig_set_conf(rig, token, value.c_str()) == RIG_OK;
}

class HamlibLink : public RigLink {
 public:
  explicit HamlibLink(const RigConfig& config) : config_(config) { QuietLibrary(); }
  ~HamlibLink() override { Close(); }

  bool Open() override {
    if (rig_) return true;
    if (!HamlibKnowsModel(config_.model)) {
      error_ = "no rig model " + std::to_string(config_.model);
      return false;
    }
    rig_ = rig_init(static_cast<rig_model_t>(config_.model));
    if (!rig_) {
      error_ = "the rig library cannot set up model " + std::to_string(config_.model);
      return false;
    }
    if (!config_.port.empty()) SetConf(rig_, "rig_pathname", config_.port);
    if (config_.speed > 0) SetConf(rig_, "serial_speed", std::to_string(config_.speed));
    if (config_.model == RIG_MODEL_NETRIGCTL) {
      SetConf(rig_, "timeout", kNetworkTimeoutMs);
      SetConf(rig_, "retry", "0");
    }
    // Every reading asks the rig: a cached answer would hide a rig that
    // went away.
    rig_set_cache_timeout_ms(rig_, HAMLIB_CACHE_ALL, 0);
    if (Failed(rig_open(rig_))) {
      rig_cleanup(rig_);
      rig_ = nullptr;
      return false;
    }
    return true;
  }

  void Close() override {
    if (!rig_) return;
    rig_close(rig_);
    rig_cleanup(rig_);
    rig_ = nullptr;
  }

  std::optional<RigReading> Read() override {
    if (!rig_) return std::nullopt;
    freq_t freq = 0;
    rmode_t mode = RIG_MODE_NONE;
    pbwidth_t width = 0;
    if (Failed(rig_get_freq(rig_, RIG_VFO_CURR, &freq))) return std::nullopt;
    if (Failed(rig_get_mode(rig_, RIG_VFO_CURR, &mode, &width))) return std::nullopt;
    RigReading r;
    r.frequencyHz = std::llround(freq);
    if (mode != RIG_MODE_NONE) r.mode = rig_strrmode(mode);
    return r;
  }

  bool Tune(const RigReading& target) override {
    if (!rig_) return false;
    rmode_t mode = RIG_MODE_NONE;
    if (!target.mode.empty()) {
      mode = rig_parse_mode(target.mode.c_str());
      if (mode == RIG_MODE_NONE) {
        error_ = "the rig library has no mode " + target.mode;
        return false;
      }
    }
    if (Failed(rig_set_freq(rig_, RIG_VFO_CURR, static_cast<freq_t>(target.frequencyHz))))
      return false;
    return mode == RIG_MODE_NONE ||
           !Failed(rig_set_mode(rig_, RIG_VFO_CURR, mode, RIG_PASSBAND_NOCHANGE));
  }

  std::string LastError() const override { return error_; }

 private:
  // Keeps the library's own text of a failure: the error's name
  // (rigerror2, "IO error") and the last line of what the library logged
  // on the way (rigerror) that says what failed.
  bool Failed(int code) {
    if (code == RIG_OK) return false;
    std::string name = rigerror2(code);
    name = name.substr(0, name.find('\n'));
    if (name.empty()) name = "error " + std::to_string(code);
    error_ = name;
    const std::string log = rigerror(code);
    std::string failed, erred;  // the last line that says so, of each kind
    for (std::size_t at = 0; at < log.size();) {
      std::size_t end = log.find('\n', at);
      if (end == std::string::npos) end = log.size();
      std::string line = log.substr(at, end - at);
      at = end + 1;
      const std::size_t start = line.find_first_not_of(' ');
      if (start == std::string::npos || line.find("returning(") != std::string::npos) continue;
      line.erase(0, start);
      if (line == name) continue;
      if (line.find("failed") != std::string::npos) failed = line;
      if (line.find("error") != std::string::npos) erred = line;
    }
    const std::string& detail = failed.empty() ? erred : failed;
    if (!detail.empty()) error_ += " -- " + detail;
    return true;
  }

  RigConfig config_;
  RIG* rig_ = nullptr;
  std::string error_;
};

}  // namespace

bool HamlibKnowsModel(int model) {
  LoadBackends();
  return model > 0 && rig_get_caps(static_cast<rig_model_t>(model)) != nullptr;
}

std::unique_ptr<RigLink> MakeHamlibLink(const RigConfig& config) {
  return std::make_unique<HamlibLink>(config);
}

}  // namespace kelvo
