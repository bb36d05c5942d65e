// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>

namespace hr {

// A mixer asset with exposed float parameters, e.g. the attenuation of the "Background"
// group in dB. Only parameters the content exposed can be set.
class AudioMixer final {
 public:
  static constexpr float kSilenceDb = -80.0f;  // at or below: silent
  static constexpr float kMaxGainDb = 20.0f;   // the loudest an attenuation may boost

  explicit AudioMixer(std::string name = {});
  const std::string& name() const { return name_; }

  // Declares a parameter (the content does this), or resets an exposed one.
  void Expose(const std::string& parameter, float value = 0.0f);
  // False, and nothing changes, for a parameter that is not exposed or a value that is not
  // finite.
  bool SetFloat(const std::string& parameter, float value);
  bool GetFloat(const std::string& parameter, float& value) const;
  // The linear gain of an attenuation parameter: 1 for none or an unknown one.
  float Gain(const std::string& parameter) const;

 private:
  std::string name_;
  std::map<std::string, float, std::less<>> parameters_;
};

}  // namespace hr
