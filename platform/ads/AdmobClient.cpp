/*
 * Gathers the parts of an AdMob request through chained setters, which write into the one request_
 * the builder holds, and turns the client's enums into the short names a trace uses. The builder
 * checks nothing it is given. build() returns a copy, so setters called afterwards leave requests
 * already built unchanged.
 */
#include "platform/ads/AdmobClient.h"

namespace rw::admob {

AdRequestBuilder& AdRequestBuilder::addTestDevice(const std::string& deviceId) {
  request_.testDevices.push_back(deviceId);
  return *this;
}

AdRequestBuilder& AdRequestBuilder::addKeyword(const std::string& keyword) {
  request_.keywords.push_back(keyword);
  return *this;
}

AdRequestBuilder& AdRequestBuilder::setGender(Gender gender) {
  request_.gender = gender;
  return *this;
}

AdRequestBuilder& AdRequestBuilder::setBirthday(Date birthday) {
  request_.birthday = birthday;
  return *this;
}

AdRequestBuilder& AdRequestBuilder::tagForChildDirectedTreatment(bool childDirected) {
  request_.childDirected = childDirected;
  return *this;
}

// A repeated key replaces the earlier value, whereas test devices and keywords pile up, duplicates
// included.
AdRequestBuilder& AdRequestBuilder::addExtra(const std::string& key, const std::string& value) {
  request_.extras[key] = value;
  return *this;
}

const char* sizeName(AdSize size) { return size == AdSize::Smart ? "smart" : "320x50"; }

const char* positionName(AdPosition position) {
  switch (position) {
    case AdPosition::Top: return "top";
    case AdPosition::TopLeft: return "top-left";
    case AdPosition::TopRight: return "top-right";
    case AdPosition::Bottom: return "bottom";
    case AdPosition::BottomLeft: return "bottom-left";
    case AdPosition::BottomRight: return "bottom-right";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "top";
}

const char* genderName(Gender gender) {
  switch (gender) {
    case Gender::Male: return "male";
    case Gender::Female: return "female";
    case Gender::Unknown: return "unknown";
  }
  return "unknown";
}

}  // namespace rw::admob
