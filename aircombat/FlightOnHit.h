// FlightOnHit: an aircraft damages itself by a fixed amount each time a solid contact
// with tagged scenery begins; the airport never hurts, whatever the tag list says.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace rw {

class FlightOnHit : public Behaviour {
 public:
  std::vector<std::string> Tag{"Scene"};
  std::string AirportTag = "Airport";
  int32_t Damage = 100;
  std::vector<std::shared_ptr<AudioClip>> SoundOnHit;

  void onCollisionBegin(const Collision& c) override;

 private:
  bool qualifies(const std::string& tag) const;
};

}  // namespace rw
