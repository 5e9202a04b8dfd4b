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
    if (!HamlibKnowsModel(config_.model)) return false;
    rig_ = rig_init(static_cast<rig_model_t>(config_.model));
    if (!rig_) return false;
    if (!config_.port.empty()) SetConf(rig_, "rig_pathname", config_.port);
    if (config_.speed > 0) SetConf(rig_, "serial_speed", std::to_string(config_.speed));
    if (config_.model == RIG_MODEL_NETRIGCTL) {
      SetConf(rig_, "timeout", kNetworkTimeoutMs);
      SetConf(rig_, "retry", "0");
    }
    // Every reading asks the rig: a cached answer would hide a rig that
    // went away.
    rig_set_cache_timeout_ms(rig_, HAMLIB_CACHE_ALL, 0);
    if (rig_open(rig_) != RIG_OK) {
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
    if (rig_get_freq(rig_, RIG_VFO_CURR, &freq) != RIG_OK) return std::nullopt;
    if (rig_get_mode(rig_, RIG_VFO_CURR, &mode, &width) != RIG_OK) return std::nullopt;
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
      if (mode == RIG_MODE_NONE) return false;
    }
    if (rig_set_freq(rig_, RIG_VFO_CURR, static_cast<freq_t>(target.frequencyHz)) != RIG_OK)
      return false;
    return mode == RIG_MODE_NONE ||
           rig_set_mode(rig_, RIG_VFO_CURR, mode, RIG_PASSBAND_NOCHANGE) == RIG_OK;
  }

 private:
  RigConfig config_;
  RIG* rig_ = nullptr;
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
